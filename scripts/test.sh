#!/usr/bin/env bash
# Installs what is missing, checks the layer order and the formatting, then builds and runs the
# whole suite: the normal build (and, from it, the Debian package built, installed, used and
# purged), the browser edition against it, clang-tidy and clazy, a GCC Release build without the
# GUI, and a clang Release build with AddressSanitizer + UndefinedBehaviorSanitizer whose fuzzers
# then run for a bounded time. Each configuration is built once (the test command stays well
# within 45 minutes on two cores).
# A private print server with a cups-pdf queue serves both test runs (as root; without it the
# printer queue tests are skipped).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
JOBS=$(nproc)
export QT_QPA_PLATFORM=offscreen

echo "== layers"
python3 scripts/check_layers.py

echo "== formatting"
git ls-files '*.h' '*.cpp' | xargs clang-format --dry-run -Werror

echo "== print server"
if bash scripts/cups.sh start; then
  trap "bash '$PWD/scripts/cups.sh' stop" EXIT
  trap 'exit 130' INT TERM
  eval "$(bash scripts/cups.sh env)"
fi

echo "== normal build"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAMPERNIK_WERROR=ON
cmake --build build/release -j "$JOBS"
(cd build/release && ctest --output-on-failure -j "$JOBS")

echo "== browser edition"
# The core as WebAssembly and the page, then the page in headless Chromium and the core under
# Node.js against the normal build's ampernik-cli.
bash scripts/deps.sh web
JOBS=$JOBS bash scripts/web.sh --build-only
(cd web && AMPERNIK_CLI="$PWD/../build/release/ampernik-cli" npm test)

echo "== clang-tidy and clazy"
JOBS=$JOBS bash scripts/tidy.sh build/release

echo "== GCC Release build without the GUI"
# What only this configuration checks: the core and ampernik-cli configure and build without Qt,
# and the report subcommand says that it is missing (the tests of results/ are the only ones
# that differ without the GUI). Release with GCC (-O3, no debug information) inlines differently
# from the normal build, which matters where the code meets the system's limits (running out of
# memory), so the tests of the command-line subcommands (model, analysis, results) run here too.
cmake -S . -B build/nogui -G Ninja -DCMAKE_BUILD_TYPE=Release -DAMPERNIK_GUI=OFF \
      -DAMPERNIK_WERROR=ON -DAMPERNIK_BENCH=OFF >/dev/null
cmake --build build/nogui -j "$JOBS" --target ampernik-cli test_results test_model test_analysis test_app_cli
(cd build/nogui/tests && ./test_results && ./test_model && ./test_analysis && ./test_app_cli)
# ampernik-cli starts fast because it loads no Qt, in either build.
for cli in build/release/ampernik-cli build/nogui/ampernik-cli; do
  if ldd "$cli" | grep -qi 'libQt'; then echo "$cli links Qt"; exit 1; fi
done

echo "== Debian package"
# From the normal build: CPack on its install rules, then installed, used and purged.
bash scripts/package.sh --check build/release

echo "== clang build (Release) with the sanitizers and the fuzzers"
# The whole program with the other compiler, full optimisation and its own warnings as errors,
# AddressSanitizer and UndefinedBehaviorSanitizer, and the coverage the fuzzers steer by: one
# configuration that runs the whole suite and then the fuzzers for a bounded time.
# Exported before the build: test discovery runs the test programs right after linking.
# intercept_tls_get_addr=0: the sanitizer runtime guesses the size of a thread's dynamic TLS
# block from the 16 bytes before it whenever the block starts 16 bytes past a 4 KiB boundary, a
# layout of an old glibc. With glibc 2.36 those bytes are whatever lies there, so at times
# LeakSanitizer scanned a made-up range and crashed in its tracer ("Tracer caught signal 11") after
# the test had passed: Qt's print dialog loads the JPEG plugin, whose libjpeg has thread-local
# data. Not intercepting leaves those blocks what they are anyway, heap chunks reachable from the
# thread's DTV, so leaks are still found.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
cmake -S . -B build/clang -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ \
      -DAMPERNIK_SANITIZE=ON -DAMPERNIK_FUZZ=ON -DAMPERNIK_WERROR=ON -DAMPERNIK_BENCH=OFF >/dev/null
cmake --build build/clang -j "$JOBS"
(cd build/clang && ctest --output-on-failure -j "$JOBS" -E '^PrintQueue\.')
# The print-server tests wait on cupsd and Ghostscript under the sanitizers' slowdown: one that
# fails gets a second run, and a real fault fails both. Every other test gets one.
(cd build/clang && ctest --output-on-failure -j "$JOBS" -R '^PrintQueue\.' --repeat until-pass:2)

echo "== fuzzing (bounded)"
FUZZ_SECONDS=${FUZZ_SECONDS:-40}
for f in build/clang/fuzz_*; do
  [ -x "$f" ] || continue
  name=$(basename "$f")
  corpus=$(mktemp -d)
  [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$corpus/"
  echo "-- $name for ${FUZZ_SECONDS}s"
  "$f" -max_total_time="$FUZZ_SECONDS" -print_final_stats=1 -artifact_prefix=build/clang/ \
       "$corpus" 2>&1 | grep -E 'stat::number_of_executed_units|ERROR|SUMMARY' || true
  test "${PIPESTATUS[0]}" -eq 0 || { echo "fuzzer $name found a fault"; exit 1; }
  rm -rf "$corpus"
done
