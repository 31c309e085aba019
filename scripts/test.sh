#!/bin/sh
# Installs what is missing, builds, and runs every test: the GUI-free tests,
# their copies under AddressSanitizer and UndefinedBehaviorSanitizer, and the
# GUI tests headless under Xvfb. Ends with CTest's summary.
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ZOR_BUILD_DIR:-$top/build}
jobs=$(nproc 2>/dev/null || echo 2)
"$top/scripts/deps.sh"
"$top/scripts/build.sh"
# Most test programs wait on the simulated line: four CTest jobs per core,
# and at least 16, so that a small machine does not sit idle. A program that
# keeps a processor busy counts as four jobs (tests/CMakeLists.txt).
ctest_jobs=$((4 * jobs))
if [ "$ctest_jobs" -lt 16 ]; then
  ctest_jobs=16
fi
cd "$build"
exec xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j"$ctest_jobs" "$@"
