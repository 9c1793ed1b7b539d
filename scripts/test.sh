#!/usr/bin/env bash
# Installs, builds and runs the whole default test suite (Release build).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --build-type "${BRICKVALE_TEST_BUILD:-Release}"
dir=build/$(echo "${BRICKVALE_TEST_BUILD:-Release}" | tr '[:upper:]' '[:lower:]')
export SDL_AUDIODRIVER=dummy
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" -LE slow --timeout 300
