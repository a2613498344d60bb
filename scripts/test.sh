#!/usr/bin/env bash
# Sets up, builds and passes the tests. With a preset name (debug, tsan), builds and tests that
# configuration instead of the release one.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
scripts/setup.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
if [ "$preset" = tsan ]; then
  # The thread sanitizer build checks the code that crosses threads: the ad network and the
  # engine's backends (web requests, the log), and the platform's objects and runs that the
  # engine's frame loop drives.
  ctest --preset "$preset" -L 'platform|ads|engine'
else
  ctest --preset "$preset"
fi
