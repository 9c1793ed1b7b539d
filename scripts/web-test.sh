#!/usr/bin/env bash
# The browser build in headless Chromium (tests/web/page_test.cjs): builds the
# site with scripts/web.sh unless it is there, serves it on a free local port
# and runs the page test. Prints the download size, gzipped; the page test
# leaves its screenshots in build/web/screens.
#   scripts/web-test.sh [--no-install]
set -euo pipefail
cd "$(dirname "$0")/.."
install=1
[[ ${1:-} == --no-install ]] && install=0
site=build/web/site
if [[ $install -eq 1 ]]; then
  if [[ $(id -u) -eq 0 ]]; then sudo=(); else sudo=(sudo); fi
  packages=(chromium)
  # A node from elsewhere brings its own npm, which Debian's npm package conflicts with.
  command -v node >/dev/null || packages+=(nodejs)
  command -v npm >/dev/null || packages+=(npm)
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${packages[@]}" >/dev/null
  if [[ ! -d .web/node/node_modules/playwright-core ]]; then
    mkdir -p .web/node && npm install --silent --prefix .web/node playwright-core >/dev/null
  fi
fi
if [[ ! -f $site/index.html ]]; then
  flags=(--no-serve)
  [[ $install -eq 0 ]] && flags+=(--no-install)
  scripts/web.sh "${flags[@]}"
fi

total=0
for file in "$site"/*; do total=$((total + $(gzip -9 -c "$file" | wc -c))); done
echo "web-test.sh: download ${total} bytes gzipped (goal < 6 MB)"

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 scripts/web/serve.py "$site" --port "$port" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 100); do curl -fs "http://127.0.0.1:$port/" >/dev/null && break; sleep 0.1; done
NODE_PATH=$PWD/.web/node/node_modules node tests/web/page_test.cjs "http://127.0.0.1:$port/" build/web/screens
