#!/usr/bin/env bash
# The browser build: installs what it needs (scripts/setup.sh, scripts/web-setup.sh), configures
# the CMake preset "web" through emcmake and builds build/web/ (index.html, wildbeast.js, .wasm,
# .data with the assets, geo/ with the debug geography's answers).
#
#   scripts/web.sh                      build
#   scripts/web.sh --test               build, then run the platform tests under node
#   scripts/web.sh --browser-test       build, then play the page in headless chromium
#                                       (tests/web/browser.test.mjs)
#   scripts/web.sh --serve [--host H] [--port P]
#                                       build, then serve build/web/ on H:P (127.0.0.1:8080)
#
# Serving on another host (your machine's address on your own network) lets a phone there open
# http://H:P/ ; nothing is served beyond build/web/.
set -euo pipefail
cd "$(dirname "$0")/.."
serve=0 test=0 browser_test=0 host=127.0.0.1 port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --serve) serve=1 ;;
    --test) test=1 ;;
    --browser-test) browser_test=1 ;;
    --host) host="$2"; shift ;;
    --port) port="$2"; shift ;;
    *) echo "web.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done

scripts/setup.sh
scripts/web-setup.sh
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
emcmake cmake --preset web >/dev/null
cmake --build --preset web
if [ "$test" -eq 1 ]; then
  ctest --test-dir build/web-cmake --output-on-failure
fi
if [ "$browser_test" -eq 1 ]; then
  node --test tests/web/
fi
if [ "$serve" -eq 1 ]; then
  exec node scripts/web-serve.mjs --root build/web --host "$host" --port "$port"
fi
