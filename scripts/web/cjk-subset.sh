#!/usr/bin/env bash
# Writes a subset of the CJK font holding only the characters the game's texts
# use (content/ and the sources), plus printable ASCII, for the browser build.
#   scripts/web/cjk-subset.sh OUTPUT.ttf
set -euo pipefail
cd "$(dirname "$0")/../.."
out=$1
font=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
chars=$(mktemp)
trap 'rm -f "$chars"' EXIT
python3 - "$chars" <<'PY'
import pathlib, sys
seen = {chr(c) for c in range(0x20, 0x7F)}
for root in ("content", "game", "engine"):
    for path in pathlib.Path(root).rglob("*"):
        if path.is_file() and path.suffix in {".json", ".txt", ".cpp", ".h", ".md"}:
            seen.update(c for c in path.read_text(encoding="utf-8", errors="ignore") if ord(c) > 0x7F)
pathlib.Path(sys.argv[1]).write_text("".join(sorted(seen)), encoding="utf-8")
PY
pyftsubset "$font" --font-number=0 --text-file="$chars" --output-file="$out" --no-hinting --desubroutinize
echo "cjk-subset.sh: $(wc -m <"$chars") characters, $(stat -c %s "$out") bytes" >&2
