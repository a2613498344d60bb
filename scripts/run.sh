#!/usr/bin/env bash
# Sets up, builds and runs the game's main job headless. Extra arguments go to the executable.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target wildbeast >/dev/null
# The default run keeps its preferences under the build folder, unless told otherwise.
for arg in "$@"; do
  case "$arg" in --data-dir|--data-dir=*) exec build/release/app/wildbeast "$@" ;; esac
done
exec build/release/app/wildbeast --data-dir build/release/run-data "$@"
