#!/usr/bin/env bash
# Memory over time: a returning player plays the World scene headless for a
# while (walking, flying, placing and breaking blocks, opening the inventory
# and closing its ad, over and over) while resident memory is sampled.
# Fails when memory still grows after the warm-up. With jq installed,
# breakdown.tsv in the output folder gives beside each sample what the world
# holds (chunks loaded, modified and drawn, column records, waiting tree
# parts, the store's SQLite memory).
#   scripts/soak.sh [--minutes N] [--warmup-seconds N] [--max-growth-mb N] [--build-dir DIR] [--out DIR]
set -euo pipefail
cd "$(dirname "$0")/.."

minutes=2
warmup=40
max_growth=40
build_dir=build/release
out=""
while [[ $# -gt 0 ]]; do
  case "$1" in
    --minutes) minutes="$2"; shift 2 ;;
    --warmup-seconds) warmup="$2"; shift 2 ;;
    --max-growth-mb) max_growth="$2"; shift 2 ;;
    --build-dir) build_dir="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    -h|--help) sed -n '2,9p' "$0"; exit 0 ;;
    *) echo "soak.sh: unknown option '$1'" >&2; exit 2 ;;
  esac
done
game="$build_dir/app/brickvale"
save_tool="$build_dir/tools/brickvale-save"
for exe in "$game" "$save_tool"; do
  [[ -x "$exe" ]] || { echo "soak.sh: $exe is not built (scripts/setup.sh builds it)" >&2; exit 2; }
done
if [[ -z "$out" ]]; then out=$(mktemp -d); trap 'rm -rf "$out"' EXIT; fi
mkdir -p "$out/data/SavesData"
seconds=$(( minutes * 60 ))

# A returning player with blocks to place, so the World scene opens at once.
items=$(grep -c '"ID"' content/catalogues/items.json)
{
  printf '{"NameUser":"Soak","FirstTimeClickBuildingShop":false,"FirstTimePlayGame":false,"Gold":100000,'
  printf '"Gem":1000,"Level":5,"Exp":0,"AmountBlock":0,"HasRatingGame":true,'
  printf '"CurrentItemInToolBar":{"IdOne":0,"IdTwo":1,"IdThree":2,"IdFour":3},"ItemDatas":['
  for (( id = 0; id < items; ++id )); do printf '%s{"Id":%d,"Name":"","Amount":100000}' "$([[ $id -gt 0 ]] && echo ,)" "$id"; done
  printf '],"BuildingUnlocks":[],"AutoBuildingSavings":[]}'
} | "$save_tool" write "$out/data/SavesData/SaveData.dat"

# Random play, far longer than the run; the run is ended by time.
awk -v seed=26 -v cycles=$(( seconds * 2 + 200 )) -f scripts/soak_play.awk > "$out/play.json"

# The report is rewritten every few seconds of play, so what the world holds
# can be read beside each memory sample.
"$game" --headless --scene World --seed 26 --data-dir "$out/data" --script "$out/play.json" \
  --frames 100000000 --report "$out/report.json" --report-every 2000 2>"$out/game.log" &
pid=$!
start=$(date +%s)
: >"$out/rss.tsv"
have_jq=$(command -v jq >/dev/null && echo 1 || true)
[[ -n "$have_jq" ]] && printf 'seconds\trss_mb\tframes\tchunks_loaded\tchunks_modified\tchunks_rendered\tmeshes_resident\tcolumns_cached\ttree_parts_waiting\tstore_kb\n' >"$out/breakdown.tsv"
while kill -0 "$pid" 2>/dev/null; do
  now=$(( $(date +%s) - start ))
  rss=$(awk '/^VmRSS:/ {print int($2 / 1024)}' "/proc/$pid/status" 2>/dev/null || true)
  [[ -n "$rss" ]] && printf '%d\t%d\n' "$now" "$rss" >>"$out/rss.tsv"
  if [[ -n "$rss" && -n "$have_jq" && -s "$out/report.json" ]]; then
    jq -r --arg t "$now" --arg rss "$rss" '[$t, $rss, .frames, .voxel.loadedChunks, .voxel.modifiedChunks,
        .voxel.renderedChunks, .render.chunks_resident, .voxel.cachedColumns, .voxel.pendingTreeParts,
        ((.voxel.storeMemoryBytes // 0) / 1024 | floor)]
        | map(tostring) | join("\t")' "$out/report.json" >>"$out/breakdown.tsv" 2>/dev/null || true
  fi
  if (( now >= seconds )); then kill -TERM "$pid"; break; fi
  sleep 5
done
wait "$pid" 2>/dev/null && status=0 || status=$?
if (( status != 0 && status != 143 )); then
  echo "soak.sh: the game stopped with status $status before the end; its log:" >&2
  tail -20 "$out/game.log" >&2
  exit 1
fi

# The first sample after start-up; the one at 0 s is the bare process.
first=$(awk '$1 >= 5 {print $2; exit}' "$out/rss.tsv")
after_warmup=$(awk -v w="$warmup" '$1 >= w {print $2; exit}' "$out/rss.tsv")
last=$(tail -1 "$out/rss.tsv" | cut -f2)
peak=$(cut -f2 "$out/rss.tsv" | sort -n | tail -1)
ends=$(tail -1 "$out/rss.tsv" | cut -f1)
echo "soak: ${ends} s of play; resident memory ${first} MB at start, ${after_warmup:-?} MB after ${warmup} s of warm-up, ${last} MB at the end (peak ${peak} MB)"
if [[ -z "$after_warmup" ]]; then
  echo "soak.sh: the run ended before the warm-up did" >&2
  exit 1
fi
growth=$(( last - after_warmup ))
if (( growth > max_growth )); then
  echo "soak.sh: memory grew by ${growth} MB after the warm-up (at most ${max_growth} MB allowed); samples in $out/rss.tsv" >&2
  exit 1
fi
echo "soak: memory held within ${growth} MB after the warm-up"
