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
cd "$build"
exec xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j"$((4 * jobs))" "$@"
