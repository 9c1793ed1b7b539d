#!/usr/bin/env bash
# Builds Brickvale for the browser (WebAssembly, WebGL2, touch first) and serves it.
#   scripts/web.sh [--no-install] [--no-serve] [--port N] [--jobs N]
# Installs emscripten and the tools from Debian, builds the C libraries from
# Debian's source packages into .web/ (git-ignored), builds the game into
# build/web and writes build/web/site/, a folder any static server can host
# when it sends the two cross-origin-isolation headers (scripts/web/serve.py).
set -euo pipefail
cd "$(dirname "$0")/.."
install=1
serve=1
port=8080
jobs=4
while [[ $# -gt 0 ]]; do
  case "$1" in
    --no-install) install=0; shift ;;
    --no-serve) serve=0; shift ;;
    --port) port="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    -h|--help) sed -n '2,7p' "$0"; exit 0 ;;
    *) echo "web.sh: unknown option '$1'" >&2; exit 2 ;;
  esac
done

if [[ $install -eq 1 ]]; then
  if [[ $(id -u) -eq 0 ]]; then sudo=(); else sudo=(sudo); fi
  # apt-get source needs deb-src lines; add Debian's own beside the deb ones.
  if ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    echo "web.sh: adding Debian's source lines (/etc/apt/sources.list.d/debian-src.sources)"
    "${sudo[@]}" tee /etc/apt/sources.list.d/debian-src.sources >/dev/null <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
  fi
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq \
    emscripten dpkg-dev tcl cmake ninja-build python3 fonttools fonts-wqy-microhei gzip \
    libglm-dev nlohmann-json3-dev libtweeny-dev libstb-dev libcli11-dev libspdlog-dev libfmt-dev >/dev/null
fi
export NODE_PATH=/usr/share/nodejs

scripts/web/build-deps.sh --jobs "$jobs"

build=build/web
data=$build/web-data
site=$build/site
mkdir -p "$build"

# What the page preloads: content, the icon font, the CJK subset, building icons.
# Staged afresh, and swapped in only when something differs: the game relinks
# when the stamp beside the folder changes.
stage=$build/web-data.new
rm -rf "$stage" && mkdir -p "$stage/fonts"
cp -r content "$stage/content"
if [[ ! -f third_party/fonts/fa-solid-900.ttf ]]; then
  echo "web.sh: third_party/fonts/fa-solid-900.ttf is missing: run scripts/setup.sh first" >&2
  exit 1
fi
cp third_party/fonts/fa-solid-900.ttf "$stage/fonts/"
scripts/web/cjk-subset.sh "$stage/fonts/cjk-subset.ttf"
if [[ -d build/release/generated/building_icons ]]; then
  cp -r build/release/generated/building_icons "$stage/icons"
else
  echo "web.sh: no building icons (build the desktop game first); the shop shows plain cards" >&2
fi
if [[ -d $data ]] && diff -r -q "$stage" "$data" >/dev/null; then
  rm -rf "$stage"
else
  rm -rf "$data" && mv "$stage" "$data" && touch "$data.stamp"
fi

emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRICKVALE_WEB_DATA="$PWD/$data" >/dev/null
cmake --build "$build" -j "$jobs" --target brickvale

rm -rf "$site" && mkdir -p "$site"
cp scripts/web/index.html "$site/index.html"
cp "$build"/app/brickvale.{js,wasm,data} "$build"/app/brickvale.worker.js "$site/"

echo "web.sh: $site, downloaded gzipped:"
total=0
for file in "$site"/*; do
  size=$(gzip -9 -c "$file" | wc -c)
  total=$((total + size))
  printf '  %-22s %8d bytes (%d raw)\n' "$(basename "$file")" "$size" "$(stat -c %s "$file")"
done
printf '  %-22s %8d bytes\n' "in all" "$total"

if [[ $serve -eq 1 ]]; then
  exec python3 scripts/web/serve.py "$site" --port "$port"
fi
