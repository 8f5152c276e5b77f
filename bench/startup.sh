#!/usr/bin/env bash
# Start-up time of the program against a Qt Widgets hello window started the same way: each
# runs until its main window's first paint is done (AMPERNIK_EXIT_AFTER_FIRST_PAINT), timed
# in turns by hyperfine in one run, so that the ratio holds on a loaded machine.
#   bench/startup.sh [BUILD_DIR]      (default build/release; QT_QPA_PLATFORM default offscreen)
set -euo pipefail
build=${1:-build/release}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export AMPERNIK_EXIT_AFTER_FIRST_PAINT=1
for exe in "$build/ampernik" "$build/startup_hello"; do
  [ -x "$exe" ] || { echo "missing $exe (build with -DAMPERNIK_BENCH=ON)" >&2; exit 1; }
done
cd "$build"
hyperfine --warmup 5 --runs "${RUNS:-40}" -N ./startup_hello ./ampernik
