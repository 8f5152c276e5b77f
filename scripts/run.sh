#!/usr/bin/env bash
# Installs what is missing, builds the program and starts the editor.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAMPERNIK_TESTS=OFF \
      -DAMPERNIK_BENCH=OFF >/dev/null
cmake --build build/release --target ampernik ampernik-cli ampernik-report
exec build/release/ampernik "$@"
