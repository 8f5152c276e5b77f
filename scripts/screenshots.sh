#!/usr/bin/env bash
# Makes the README's screenshots (docs/screenshot-*.png) from the examples: the real program's
# windows under Xvfb with openbox for a window frame, photographed by ampernik-screenshots.
# Usage: scripts/screenshots.sh [BUILD_DIR]   (default build/release; it is built if needed)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
cmake --build "$build" --target ampernik-screenshots -j8 >/dev/null
mkdir -p "$root/docs"
cd "$root"
xvfb-run -a -s "-screen 0 1280x900x24" bash -c '
  openbox >/dev/null 2>&1 &
  wm=$!
  sleep 1
  LANG=pl_PL.UTF-8 QT_QPA_PLATFORM=xcb "$0" "$1" "$2"
  rc=$?
  kill $wm 2>/dev/null || true
  exit $rc
' "$build/ampernik-screenshots" "$root/docs" "$root/examples"
ls -l "$root"/docs/screenshot-*.png
