#!/bin/sh
# Installs what is missing, builds, and starts the program.
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ZOR_BUILD_DIR:-$top/build}
"$top/scripts/deps.sh"
"$top/scripts/build.sh"
exec "$build/src/zor-config" "$@"
