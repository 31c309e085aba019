#!/bin/sh
# Configures and builds the project into build/ (or $ZOR_BUILD_DIR).
#
#   scripts/build.sh [TARGET...]
#
# Builds the given targets (for example zor-config, zor-sim), or everything:
# the program, the tools, the benchmarks and every test with its sanitized
# copy.
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ZOR_BUILD_DIR:-$top/build}
jobs=$(nproc 2>/dev/null || echo 2)
# A new build folder gets Ninja, which starts each step without make's
# recursive checks; a folder that exists keeps the generator it has.
generator=""
if [ ! -f "$build/CMakeCache.txt" ]; then
  generator="-G Ninja"
fi
# shellcheck disable=SC2086 # no words when the folder exists
cmake -S "$top" -B "$build" $generator -DCMAKE_BUILD_TYPE=RelWithDebInfo
targets=""
for target in "$@"; do
  targets="$targets --target $target"
done
# shellcheck disable=SC2086 # one word per target
cmake --build "$build" -j"$jobs" $targets
