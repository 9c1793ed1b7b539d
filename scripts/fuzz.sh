#!/usr/bin/env bash
# Builds the fuzz targets of the file readers (clang, libFuzzer) and runs each
# for a while on its seed corpus; fails when any finds a crash.
#   scripts/fuzz.sh [--seconds N] [--jobs N] [--no-install] [--no-build] [TARGET...]
# TARGET is a name like save_fuzz; all of tests/fuzz/*_fuzz.cpp by default.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=20
jobs=$(( $(nproc) > 1 ? 2 : 1 ))
install=1
build=1
targets=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    --no-install) install=0; shift ;;
    --no-build) build=0; shift ;;
    -h|--help) sed -n '2,5p' "$0"; exit 0 ;;
    -*) echo "fuzz.sh: unknown option '$1'" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done

packages=(clang libclang-rt-14-dev)
if [[ $install -eq 1 ]]; then
  missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [[ ${#missing[@]} -gt 0 ]]; then
    if [[ $(id -u) -eq 0 ]]; then
      sudo=()
    elif command -v sudo >/dev/null 2>&1; then
      sudo=(sudo)
    else
      echo "fuzz.sh: these packages are missing and I am neither root nor able to use sudo: ${missing[*]}" >&2
      exit 1
    fi
    echo "fuzz.sh: running: ${sudo[*]} apt-get install -y ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
  fi
fi

dir=build/fuzz
if [[ $build -eq 1 ]]; then
  flags=(-DCMAKE_BUILD_TYPE=Debug -DBRICKVALE_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
  if [[ "${CI:-}" == "true" ]]; then flags+=(-DBRICKVALE_WERROR=ON); fi
  cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
  cmake --build "$dir" -j "$(nproc)" --target fuzzers
fi

if [[ ${#targets[@]} -eq 0 ]]; then
  for source in tests/fuzz/*_fuzz.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi

# New inputs go to a corpus in the build folder; the seeds under tests/ stay as they are.
run_one() {
  local target=$1 name=${1%_fuzz}
  local corpus="$dir/corpus/$name" log="$dir/logs/$target.log"
  mkdir -p "$corpus" "$dir/logs" "$dir/crashes" "tests/fuzz/corpus/$name"
  if "$dir/tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$dir/crashes/$name-" "$corpus" "tests/fuzz/corpus/$name" >"$log" 2>&1; then
    echo "$target: $(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$') executions, no crash"
  else
    echo "$target: CRASH (see $log)"
    grep -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error|.*uncaught|artifact_prefix|Test unit written)' "$log" | head -8
    return 1
  fi
}
export -f run_one
export dir seconds

echo "fuzz.sh: ${#targets[@]} targets, ${seconds} s each, ${jobs} at a time"
failed=0
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}' || failed=1
if [[ $failed -ne 0 ]]; then
  echo "fuzz.sh: a fuzz target crashed; the inputs are in $dir/crashes" >&2
  exit 1
fi
echo "fuzz.sh: every target ran without a crash"
