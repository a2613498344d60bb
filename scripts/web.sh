#!/usr/bin/env bash
# The browser build: installs what it needs (scripts/setup.sh, scripts/web-setup.sh), configures
# the CMake preset "web" through emcmake and builds build/web/ (index.html, wildbeast.js, .wasm,
# .data with the assets, geo/ with the debug geography's answers).
#
#   scripts/web.sh                      build
#   scripts/web.sh --test               build with the tests, then run the platform tests
#                                       under node (without it no test target is built)
#   scripts/web.sh --config FILE        the page's settings: FILE (a JSON object with the keys of
#                                       the desktop's --config) becomes build/web/config.json
#   scripts/web.sh --browser-test       build, then play the page in headless chromium
#                                       (tests/web/browser.test.mjs)
#   scripts/web.sh --serve [--host H] [--port P]
#                                       build, then serve build/web/ on H:P (127.0.0.1:8080)
#
# Serving on another host (your machine's address on your own network) lets a phone there open
# http://H:P/ ; nothing is served beyond build/web/.
#
# The page reads config.json beside index.html at every start, so a host may replace it without
# a rebuild. Without --config the build keeps the config.json that is there; a page with none,
# or one that names no lookup address (ipLookupUrl), says so and looks nobody up.
# CMAKE_BUILD_PARALLEL_LEVEL sets the build's jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
serve=0 test=0 browser_test=0 host=127.0.0.1 port=8080 config=""
while [ $# -gt 0 ]; do
  case "$1" in
    --serve) serve=1 ;;
    --test) test=1 ;;
    --browser-test) browser_test=1 ;;
    --host) host="$2"; shift ;;
    --port) port="$2"; shift ;;
    --config) config="$2"; shift ;;
    *) echo "web.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done

if [ -n "$config" ]; then
  # Checked before the build: a JSON object whose values are texts (the game checks the keys).
  node -e 'const c = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
    if (typeof c !== "object" || c === null || Array.isArray(c) ||
        Object.values(c).some((v) => typeof v !== "string")) throw new Error("not a JSON object of texts");' \
    "$config" || { echo "web.sh: --config $config: not a JSON object of texts" >&2; exit 2; }
fi

export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
scripts/setup.sh
scripts/web-setup.sh
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
tests=OFF
[ "$test" -eq 1 ] && tests=ON
emcmake cmake --preset web -DWB_BUILD_TESTS="$tests" >/dev/null
cmake --build --preset web
if [ -n "$config" ]; then
  cp "$config" build/web/config.json
fi
if [ "$test" -eq 1 ]; then
  ctest --test-dir build/web-cmake --output-on-failure
fi
if [ "$browser_test" -eq 1 ]; then
  node --test tests/web/
fi
if [ "$serve" -eq 1 ]; then
  exec node scripts/web-serve.mjs --root build/web --host "$host" --port "$port"
fi
