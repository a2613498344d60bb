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
if ctest --preset "$preset"; then
  exit 0
fi
# Under load, the leak checker's own tracer can die as a window test's process exits while a
# driver or SDL thread is still being born ("Tracer caught signal 11", "LeakSanitizer has
# encountered a fatal error"; see tests/lsan.supp): the test passed, the checker did not run.
# Only when every failure is that, those tests run once more; any other failure stands.
log="build/$preset/Testing/Temporary"
failed=$(wc -l <"$log/LastTestsFailed.log")
tracer=$(grep -c "LeakSanitizer has encountered a fatal error" "$log/LastTest.log" || true)
if [ "$preset" = debug ] && [ "$failed" -gt 0 ] && [ "$tracer" -eq "$failed" ] &&
  ! grep -q -e "detected memory leaks" -e "ERROR: AddressSanitizer" -e "runtime error:" \
    "$log/LastTest.log"; then
  echo "test.sh: $failed test(s) lost only to the leak checker's tracer at exit; once more:"
  ctest --preset "$preset" --rerun-failed
else
  exit 1
fi
