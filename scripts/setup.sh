#!/usr/bin/env bash
# Installs what Brickvale needs on Debian 12, then configures and builds.
#   scripts/setup.sh [--build-type Release|Debug|Asan|Tsan] [--build-dir DIR] [--target T]... [--no-install] [--no-build]
set -euo pipefail

cd "$(dirname "$0")/.."
build_type=Release
build_dir=""
install=1
build=1
targets=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --build-type) build_type="$2"; shift 2 ;;
    --build-dir) build_dir="$2"; shift 2 ;;
    --target) targets+=(--target "$2"); shift 2 ;;
    --no-install) install=0; shift ;;
    --no-build) build=0; shift ;;
    -h|--help) sed -n '2,3p' "$0"; exit 0 ;;
    *) echo "setup.sh: unknown option '$1'" >&2; exit 2 ;;
  esac
done

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libglm-dev nlohmann-json3-dev libssl-dev
  libsqlite3-dev libzstd-dev libfreetype-dev libfontconfig-dev fonts-wqy-microhei
  libtweeny-dev libstb-dev libcli11-dev libspdlog-dev libgtest-dev libgmock-dev libbenchmark-dev
  librecast-dev xvfb xauth libgl1-mesa-dri libegl-mesa0 libegl-dev mesa-utils
)

if [[ $install -eq 1 ]]; then
  missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  command -v npm >/dev/null 2>&1 || missing+=(npm)
  if [[ ${#missing[@]} -gt 0 ]]; then
    if [[ $(id -u) -eq 0 ]]; then
      sudo=()
    elif command -v sudo >/dev/null 2>&1; then
      sudo=(sudo)
    else
      echo "setup.sh: these packages are missing and I am neither root nor able to use sudo:" >&2
      echo "  ${missing[*]}" >&2
      exit 1
    fi
    echo "setup.sh: running: ${sudo[*]} apt-get update && ${sudo[*]} apt-get install -y ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
  fi
fi

# The icon font: Font Awesome Free 6 from the npm registry (Debian ships only 4.7).
font_dir=third_party/fonts
if [[ ! -f "$font_dir/fa-solid-900.ttf" ]]; then
  echo "setup.sh: fetching the Font Awesome 6 icon font with npm pack"
  mkdir -p "$font_dir"
  tmp=$(mktemp -d)
  (cd "$tmp" && npm pack --silent @fortawesome/fontawesome-free@6 >/dev/null)
  tar -xzf "$tmp"/fortawesome-fontawesome-free-*.tgz -C "$tmp"
  cp "$tmp/package/webfonts/fa-solid-900.ttf" "$font_dir/"
  cp "$tmp/package/LICENSE.txt" "$font_dir/FontAwesome-LICENSE.txt"
  rm -rf "$tmp"
fi

[[ $build -eq 1 ]] || exit 0

jobs=$(nproc)
case "$build_type" in
  Release) dir=${build_dir:-build/release}; flags=(-DCMAKE_BUILD_TYPE=Release) ;;
  Debug) dir=${build_dir:-build/debug}; flags=(-DCMAKE_BUILD_TYPE=Debug) ;;
  Asan) dir=${build_dir:-build/asan}; flags=(-DCMAKE_BUILD_TYPE=Debug -DBRICKVALE_SANITIZE=ON -DBRICKVALE_BENCHMARKS=OFF) ;;
  Tsan) dir=${build_dir:-build/tsan}; flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRICKVALE_TSAN=ON -DBRICKVALE_BENCHMARKS=OFF) ;;
  *) echo "setup.sh: unknown build type '$build_type' (Release, Debug, Asan or Tsan)" >&2; exit 2 ;;
esac
if [[ "${CI:-}" == "true" ]]; then flags+=(-DBRICKVALE_WERROR=ON); fi
cmake -S . -B "$dir" -G Ninja "${flags[@]}"
cmake --build "$dir" -j "$jobs" "${targets[@]}"
