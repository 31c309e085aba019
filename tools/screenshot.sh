#!/bin/sh
# Writes a PNG of the main window, with a notebook page selected.
#
#   tools/screenshot.sh [PAGE] [OUT.png]
#
# PAGE is the page's index, 0 "Generelles", 1 "Spezielles", 2 "Erweitert",
# 3 "Log und Alarme", 4 "Update" (default 0), or its title or the start of
# it in any case ("spez", "log"), or "all" for one file per page (OUT is
# then a prefix, default "zor-page": zor-page0.png ... zor-page4.png).
# Without OUT the file is zor-page<index>.png in the current folder. Builds
# the tool first if needed; runs under Xvfb at 1280 x 1024, 24-bit colour.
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
  if [ -n "$2" ]; then
    xvfb-run -a -s "-screen 0 1280x1024x24" "$build/tools/zor-screenshot" --page "$1" --out "$2"
  else
    xvfb-run -a -s "-screen 0 1280x1024x24" "$build/tools/zor-screenshot" --page "$1"
  fi
}

if [ "$page" = all ]; then
  prefix=${out:-zor-page}
  for p in 0 1 2 3 4; do shot "$p" "$prefix$p.png"; done
else
  shot "$page" "$out"
fi
