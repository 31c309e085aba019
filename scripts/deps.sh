#!/bin/sh
# Installs the Debian 12 packages the project needs, when any is missing.
# Runs apt-get as root, or through sudo otherwise.
set -e

PACKAGES="
  build-essential
  cmake
  ninja-build
  lld
  pkg-config
  libwxgtk3.2-dev
  libgtk-3-dev
  libcurl4-openssl-dev
  libgtest-dev
  googletest
  xvfb
  xauth
  python3
  openssl
  locales-all
  dpkg-dev
  man-db
  desktop-file-utils
  appstream
  xdotool
  x11-utils
"

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

if [ -z "$missing" ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  SUDO=""
else
  SUDO="sudo"
fi
echo "Installing:$missing"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends $missing
