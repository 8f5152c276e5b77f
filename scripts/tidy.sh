#!/usr/bin/env bash
# clang-tidy and clazy over the program's sources, in parallel; fails on any finding.
# Usage: scripts/tidy.sh [BUILD_DIR]   (default build/release, configured with compile commands)
# - The core (the layer folders below qt/ and gui/): clang-tidy with .clang-tidy.
# - The windows, the Qt adapters and the programs (qt/, gui/, app/):
#   clang-tidy with .clang-tidy-windows, and clazy's level 1 checks but two:
#   non-pod-global-static (the subcommands of ampernik-cli register themselves through such
#   statics by design; a program, unlike a library, loses nothing by them) and
#   install-event-filter (clazy 1.11 crashes on it for a call on a reference).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build/release}
JOBS=${JOBS:-$(nproc)}
[ -f "$BUILD/compile_commands.json" ] || { echo "no $BUILD/compile_commands.json"; exit 1; }
WINDOWS='^src/(qt|gui|app)/.*$'
WINDOW_HEADERS='.*/src/(qt|gui|app/cli)/[^/]*\.h$'
sources=$(git ls-files 'src/*.cpp')
windows=$(grep -E "$WINDOWS" <<<"$sources")
core=$(grep -vE "$WINDOWS" <<<"$sources")

# One queue for all three, the slowest (the windows' clang-tidy) first, so that no core waits.
run() {
  case "$1" in
    windows) clang-tidy -p "$BUILD" --quiet --config-file=.clang-tidy-windows "$2" ;;
    core) clang-tidy -p "$BUILD" --quiet "$2" ;;
    clazy) clazy-standalone -p "$BUILD" --checks=level1,no-non-pod-global-static,no-install-event-filter \
             --header-filter="$WINDOW_HEADERS" --extra-arg=-Werror "$2" ;;
  esac
}
export -f run
export BUILD WINDOW_HEADERS
{
  sed 's/^/windows /' <<<"$windows"
  sed 's/^/core /' <<<"$core"
  sed 's/^/clazy /' <<<"$windows"
} | xargs -P "$JOBS" -n 2 bash -c 'run "$0" "$1"'
