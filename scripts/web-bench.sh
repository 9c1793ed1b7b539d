#!/usr/bin/env bash
# Meshing and terrain generation in WebAssembly (under node) beside the
# desktop build: the same Google Benchmark cases, built with the browser
# build's compiler and flags into build/web-bench. Prints both and the ratio.
# First it runs the landscape's golden tests in WebAssembly under node.
#   scripts/web-bench.sh [--jobs N] [--filter REGEX]
# Needs the desktop build (build/release) and scripts/web.sh's tools.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=4
filter='BM_(MeshChunk|MakeBitPlanes|GenerateChunk|ColumnHeight)$'
while [[ $# -gt 0 ]]; do
  case "$1" in
    --jobs) jobs="$2"; shift 2 ;;
    --filter) filter="$2"; shift 2 ;;
    -h|--help) sed -n '2,6p' "$0"; exit 0 ;;
    *) echo "web-bench.sh: unknown option '$1'" >&2; exit 2 ;;
  esac
done
native_bench=build/release/bench/brickvale_bench
if [[ ! -x $native_bench ]]; then
  echo "web-bench.sh: $native_bench is missing: build the desktop game first" >&2
  exit 1
fi
export NODE_PATH=/usr/share/nodejs
scripts/web/build-deps.sh --jobs "$jobs" --bench
emcmake cmake -S . -B build/web-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRICKVALE_WEB_BENCH=ON >/dev/null
targets=(brickvale_bench)
[[ -f /usr/src/googletest/googletest/src/gtest-all.cc ]] && targets+=(brickvale_web_golden)
cmake --build build/web-bench -j "$jobs" --target "${targets[@]}"

# The landscape in WebAssembly must be the desktop's bit for bit.
if [[ -f build/web-bench/tests/web/brickvale_web_golden.js ]]; then
  (cd build/web-bench/tests/web && node --no-experimental-fetch brickvale_web_golden.js --gtest_brief=1) ||
    { echo "web-bench.sh: the golden tests of the landscape fail in WebAssembly" >&2; exit 1; }
else
  echo "web-bench.sh: no googletest sources (apt-get install googletest): golden tests not run" >&2
fi

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
"$native_bench" --benchmark_filter="$filter" --benchmark_format=json >"$results/native.json"
# This emscripten loads its wasm with fetch wherever fetch exists, which
# node's cannot do for a file; its preloaded package is found in the folder it runs in.
(cd build/web-bench/bench && node --no-experimental-fetch brickvale_bench.js --benchmark_filter="$filter" \
  --benchmark_format=json) >"$results/wasm.json"
python3 - "$results/native.json" "$results/wasm.json" <<'PY'
import json, sys
def times(path):
    with open(path) as f:
        runs = json.load(f)["benchmarks"]
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}
    return {r["name"]: r["real_time"] * scale[r["time_unit"]] for r in runs if r.get("run_type", "iteration") == "iteration"}
native, wasm = times(sys.argv[1]), times(sys.argv[2])
print(f"{'benchmark':<24} {'native µs':>12} {'wasm µs':>12} {'wasm/native':>12}")
for name in native:
    if name in wasm:
        print(f"{name:<24} {native[name]:>12.3f} {wasm[name]:>12.3f} {wasm[name] / native[name]:>11.2f}x")
PY
