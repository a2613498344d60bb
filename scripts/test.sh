#!/usr/bin/env bash
# Sets up, builds and passes the tests. With a preset name (debug, tsan), builds and tests that
# configuration instead of the release one.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ccache-env.sh
preset="${1:-release}"
scripts/setup.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
# The thread sanitizer runs the whole suite as well: tests/tsan.supp leaves out only what happens
# inside Mesa's software GL driver and the prebuilt HTTP library.
ctest --preset "$preset"
