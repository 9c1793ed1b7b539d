#!/usr/bin/env bash
# Installs, builds and starts the game. Extra arguments go to brickvale.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --build-type Release
exec build/release/app/brickvale "$@"
