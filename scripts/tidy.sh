#!/usr/bin/env bash
# clang-tidy over the core sources (.clang-tidy at the root), in parallel; fails on any finding.
# Usage: scripts/tidy.sh [BUILD_DIR]   (default build/release, configured with compile commands)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build/release}
JOBS=${JOBS:-$(nproc)}
[ -f "$BUILD/compile_commands.json" ] || { echo "no $BUILD/compile_commands.json"; exit 1; }
# Core: the layer folders below the windows, without the *U window units of editor/ and results/.
git ls-files 'src/*.cpp' |
  grep -E '^src/(platform|model|analysis|page|editor|results|commands)/' |
  grep -vE '^src/(editor|results)/[^/]*U\.cpp$' |
  xargs -P "$JOBS" -n 1 clang-tidy -p "$BUILD" --quiet
