#!/usr/bin/env bash
# Makes the README's screenshots (docs/screenshot-*.png, the English ones docs/screenshot-*-en.png)
# from the examples: the real program's windows under Xvfb with openbox for a window frame,
# photographed by ampernik-screenshots.
# Usage: scripts/screenshots.sh [--lang pl|en] [BUILD_DIR]
#   (both languages unless one is given; BUILD_DIR defaults to build/release, built if needed)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
langs="pl en"
if [ "${1:-}" = "--lang" ]; then
  case "${2:-}" in
    pl|en) langs=$2 ;;
    *) echo "--lang takes pl or en" >&2; exit 2 ;;
  esac
  shift 2
fi
build=${1:-$root/build/release}
cmake --build "$build" --target ampernik-screenshots -j8 >/dev/null
mkdir -p "$root/docs"
cd "$root"
xvfb-run -a -s "-screen 0 1280x900x24" bash -c '
  openbox >/dev/null 2>&1 &
  wm=$!
  sleep 1
  rc=0
  for lang in $3; do
    # Each language with its own locale, as its users would run it.
    if [ "$lang" = en ]; then locale=en_GB.UTF-8; else locale=pl_PL.UTF-8; fi
    LANG=$locale QT_QPA_PLATFORM=xcb "$0" "$1" "$2" "$lang" || rc=$?
  done
  kill $wm 2>/dev/null || true
  exit $rc
' "$build/ampernik-screenshots" "$root/docs" "$root/examples" "$langs"
ls -l "$root"/docs/screenshot-*.png
