#!/bin/sh
# Builds the Debian package: installs what is missing, builds the program
# and the simulator, and packs them with CPack. The package lands in
# build/package/ (or $ZOR_BUILD_DIR/package/) as
# zor-config_<version>_<arch>.deb; its path is printed last.
#
#   scripts/package.sh
#   sudo apt install ./build/package/zor-config_*.deb
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ZOR_BUILD_DIR:-$top/build}
"$top/scripts/deps.sh"
"$top/scripts/build.sh" zor-config zor-sim zor-manpage
cd "$build"
cpack -G DEB
ls "$build"/package/zor-config_*.deb
