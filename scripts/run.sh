#!/usr/bin/env bash
# Sets up, builds and runs the game's main job headless: the built-in demo (--demo). Extra
# arguments go to the executable.
# The default run answers its own IP lookup as Germany (--debug-geography DE), so it shows the
# whole consent road; an --ip-lookup-url or --debug-geography given here wins.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ccache-env.sh
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target wildbeast >/dev/null
# The built-in demo plays unless a script of your own is given.
defaults=(--demo)
# The default run keeps its preferences under the build folder, unless told otherwise.
data_dir=(--data-dir build/release/run-data)
geography=(--debug-geography DE)
for arg in "$@"; do
  case "$arg" in
    --data-dir|--data-dir=*) data_dir=() ;;
    --ip-lookup-url|--ip-lookup-url=*|--debug-geography|--debug-geography=*) geography=() ;;
    --input|--input=*) defaults=() ;;
  esac
done
defaults+=("${data_dir[@]}" "${geography[@]}")
exec build/release/app/wildbeast "${defaults[@]}" "$@"
