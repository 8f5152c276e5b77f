#!/usr/bin/env bash
# Whole-process time of `ampernik-cli solve` against `ngspice -b` on the same five-loop DC
# circuit (bench/data/piec_oczek.uel and .cir), printed as a ratio; the goal is 0.5 or less.
# Usage: bench/cli_vs_ngspice.sh [path/to/ampernik-cli] [runs]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cli="${1:-$here/../build/release/ampernik-cli}"
runs="${2:-200}"
uel="$here/data/piec_oczek.uel"
cir="$here/data/piec_oczek.cir"
[ -x "$cli" ] || { echo "no ampernik-cli at $cli (build it first)" >&2; exit 1; }
command -v ngspice >/dev/null || { echo "ngspice is not installed" >&2; exit 1; }
# Both must solve the same circuit: the source current (into the ladder) agrees.
ours="$("$cli" solve "$uel")"
theirs="$(ngspice -b "$cir" 2>/dev/null)"
python3 - "$ours" "$theirs" <<'PY'
import json, re, sys
i = json.loads(sys.argv[1])["branches"][0]["current"][0]
m = re.search(r"v1#branch\s+(\S+)", sys.argv[2])
if not m or abs(abs(i) - abs(float(m.group(1)))) > 1e-5 * abs(i):
    sys.exit(f"the circuits differ: ampernik {i}, ngspice {m.group(1) if m else '?'}")
PY

if command -v hyperfine >/dev/null; then
  json="$(mktemp)"
  trap 'rm -f "$json"' EXIT
  hyperfine -N --warmup 20 --runs "$runs" --export-json "$json" \
    "$cli solve $uel" "ngspice -b $cir" >&2
  python3 - "$json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"]
a, n = r[0]["median"], r[1]["median"]
print(f"median: ampernik-cli solve {a*1e3:.2f} ms, ngspice -b {n*1e3:.2f} ms, ratio {a/n:.2f}")
PY
else
  mean_ns() {
    local start end
    start=$(date +%s%N)
    for ((k = 0; k < runs; k++)); do "$@" >/dev/null 2>&1; done
    end=$(date +%s%N)
    echo $(((end - start) / runs))
  }
  a=$(mean_ns "$cli" solve "$uel")
  n=$(mean_ns ngspice -b "$cir")
  awk -v a="$a" -v n="$n" 'BEGIN { printf "ampernik-cli solve %.2f ms, ngspice -b %.2f ms, ratio %.2f\n", a/1e6, n/1e6, a/n }'
fi
