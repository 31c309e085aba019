#!/bin/sh
# Installs what is missing, builds the program (only the program: no tests),
# and starts it. Arguments go to the program.
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ZOR_BUILD_DIR:-$top/build}
"$top/scripts/deps.sh"
"$top/scripts/build.sh" zor-config
exec "$build/src/zor-config" "$@"
