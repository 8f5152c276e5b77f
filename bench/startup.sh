#!/usr/bin/env bash
# Start-up time of the program against a Qt Widgets hello window started the same way: each
# runs until its main window's first paint is done (AMPERNIK_EXIT_AFTER_FIRST_PAINT).
#   bench/startup.sh [BUILD_DIR]        (default build/release)
# PLATFORM=xcb (the default) runs both on an X display: $DISPLAY if set, else a private Xvfb
# with openbox, a desktop as the user has one; PLATFORM=offscreen runs them headless.
# The two programs are started in turns (RUNS pairs, default 60), so that a change of load
# on a shared machine falls on both; the medians and their ratio are printed. COUNT=1 also
# counts the instructions of one run of each with callgrind, which repeat exactly. PROGRAM
# names another build of the program in BUILD_DIR to compare (default ampernik). GBENCH=1 runs
# the Google Benchmark of the same comparison (bench_startup) on that display instead.
set -euo pipefail
build=${1:-build/release}
platform=${PLATFORM:-xcb}
program=${PROGRAM:-ampernik}
for exe in "$build/$program" "$build/startup_hello"; do
  [ -x "$exe" ] || { echo "missing $exe (build with -DAMPERNIK_BENCH=ON)" >&2; exit 1; }
done
cd "$build"

pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT
if [ "$platform" = xcb ] && [ -z "${DISPLAY:-}" ]; then
  command -v Xvfb >/dev/null || { echo "no \$DISPLAY and no Xvfb (scripts/deps.sh)" >&2; exit 1; }
  for n in $(seq 90 120); do [ -e "/tmp/.X11-unix/X$n" ] || break; done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  export DISPLAY=":$n"
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
  if command -v openbox >/dev/null; then
    openbox >/dev/null 2>&1 &
    pids+=($!)
    sleep 0.5
  fi
fi
export QT_QPA_PLATFORM=$platform
export AMPERNIK_EXIT_AFTER_FIRST_PAINT=1
if [ "${GBENCH:-0}" = 1 ]; then
  ./bench_startup
  exit
fi

python3 - "${RUNS:-60}" "./$program" <<'EOF'
import statistics, subprocess, sys, time
runs = int(sys.argv[1])
programs = ["./startup_hello", sys.argv[2]]
times = {p: [] for p in programs}
for p in programs:  # warm the page cache
    subprocess.run([p], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
for _ in range(runs):
    for p in programs:
        start = time.perf_counter()
        subprocess.run([p], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        times[p].append((time.perf_counter() - start) * 1000)
med = {p: statistics.median(t) for p, t in times.items()}
for p in programs:
    q = statistics.quantiles(times[p], n=4)
    print(f"{p:16} median {med[p]:6.1f} ms  (quartiles {q[0]:.1f}–{q[2]:.1f} ms, {runs} runs)")
print(f"ratio of the medians: {med[programs[1]] / med[programs[0]]:.2f}")
EOF

if [ "${COUNT:-0}" = 1 ]; then
  for p in startup_hello "$program"; do
    out=$(mktemp -d)
    valgrind --tool=callgrind --callgrind-out-file="$out/cg.%p" "./$p" >/dev/null 2>&1
    # Under X the toolkit forks a helper early on; the program is the larger count.
    n=$(grep -h "^summary:\|^totals:" "$out"/cg.* | awk '{print $2}' | sort -n | tail -1)
    echo "$p: $n instructions"
    rm -rf "$out"
  done
fi
