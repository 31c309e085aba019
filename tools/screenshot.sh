#!/bin/sh
# Writes a PNG of the main window, with a notebook page selected.
#
#   tools/screenshot.sh [PAGE] [OUT.png]
#
# PAGE is 0 "Generelles", 1 "Spezielles", 2 "Erweitert", 3 "Log und Alarme",
# 4 "Update" (default 0), or "all" for one file per page (OUT is then a
# prefix). Builds the tool first if needed; runs under Xvfb at 24-bit colour.
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ZOR_BUILD_DIR:-$top/build}
page=${1:-0}
out=${2:-}

if [ ! -x "$build/tools/zor-screenshot" ]; then
  cmake -S "$top" -B "$build" >/dev/null
  cmake --build "$build" --target zor-screenshot -j"$(nproc)" >/dev/null
fi

shot() {
  xvfb-run -a -s "-screen 0 1280x1024x24" "$build/tools/zor-screenshot" --page "$1" --out "$2"
}

if [ "$page" = all ]; then
  prefix=${out:-zor-page}
  for p in 0 1 2 3 4; do shot "$p" "$prefix$p.png"; done
else
  shot "$page" "${out:-zor-page$page.png}"
fi
