#!/usr/bin/env bash
# Sets up, builds and runs the game's main job headless. Extra arguments go to the executable.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target wildbeast >/dev/null
exec build/release/app/wildbeast "$@"
