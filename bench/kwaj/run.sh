#!/usr/bin/env bash
# KWAJ expansion, whole process: our expand tool against libmspack's KWAJ decompressor (the
# mspack_kwaj_expand peer of the tests) on methods 2 (LZSS) and 4 (MSZIP), on 5 MB of text and
# 5 MB of programs, made into KWAJ files by our test encoders (kwaj_bench_input). See bench/README.md.
#
#   bench/kwaj/run.sh BUILD_DIR [ROUNDS]
#
# Each round times both commands with hyperfine (RUNS runs each, default 5), in turning order (ours
# first in even rounds, libmspack first in odd ones); ROUNDS rounds (default 6). The table gives each
# command's median over every run, and the machine's load (1-minute average) before and after.
set -euo pipefail

if [[ $# -lt 1 ]]; then
  echo "usage: $0 BUILD_DIR [ROUNDS]" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
rounds=${2:-6}
runs=${RUNS:-5}
bin=$build/bin
for f in expand mspack_kwaj_expand kwaj_bench_input; do
  [[ -x $bin/$f ]] || { echo "missing $bin/$f: build with the tests first (cmake --build $1)" >&2; exit 1; }
done
command -v hyperfine >/dev/null || { echo "missing hyperfine" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/kwaj-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
load() { cut -d' ' -f1 /proc/loadavg; }
load_start=$(load)

# Inputs, the same on every run on this machine: licence texts, and programs from /usr/bin, in name order.
exactly() {  # exactly FILE BYTES: fails when FILE is shorter
  [[ $(stat -c %s "$1") -ge $2 ]] || { echo "could not gather $2 bytes for $1" >&2; exit 1; }
  truncate -s "$2" "$1"
}
LC_ALL=C find /usr/share/common-licenses /usr/share/doc -type f \( -name 'copyright' -o -path '*/common-licenses/*' \) \
  -print0 2>/dev/null | LC_ALL=C sort -z | xargs -0 cat 2>/dev/null | head -c 5000000 >"$work/text" || true
exactly "$work/text" 5000000
LC_ALL=C find /usr/bin -maxdepth 1 -type f -size +10k -print0 | LC_ALL=C sort -z | xargs -0 cat 2>/dev/null |
  head -c 5000000 >"$work/binary" || true
exactly "$work/binary" 5000000

cases=()
for input in text binary; do
  for method in 2 4; do
    "$bin/kwaj_bench_input" "$method" "$work/$input" "$work/$input.$method"
    # Both readers must give the input back before they are timed.
    "$bin/expand" "$work/$input.$method" "$work/ours"
    "$bin/mspack_kwaj_expand" "$work/$input.$method" "$work/peer" >/dev/null
    cmp -s "$work/ours" "$work/$input" && cmp -s "$work/peer" "$work/$input" ||
      { echo "wrong output for $input method $method" >&2; exit 1; }
    cases+=("$input.$method")
  done
done

ours() { echo "$bin/expand $work/$1 $work/ours"; }
peer() { echo "$bin/mspack_kwaj_expand $work/$1 $work/peer"; }
for c in "${cases[@]}"; do
  for ((round = 0; round < rounds; ++round)); do
    if ((round % 2 == 0)); then order=("$(ours "$c")" "$(peer "$c")"); else order=("$(peer "$c")" "$(ours "$c")"); fi
    hyperfine -N --style none --warmup 1 --runs "$runs" --export-json "$work/$c.$round.json" "${order[@]}" >/dev/null
  done
done
load_end=$(load)

python3 - "$work" "$bin" "${cases[@]}" <<'PY'
import glob, json, statistics, sys
work, bin_, cases = sys.argv[1], sys.argv[2], sys.argv[3:]
print("| KWAJ expansion (median, ms) | ours (`expand`) | libmspack | libmspack / ours |")
print("|---|---:|---:|---:|")
for c in cases:
    times = {"ours": [], "peer": []}
    for path in glob.glob(f"{work}/{c}.*.json"):
        for r in json.load(open(path))["results"]:
            key = "ours" if r["command"].startswith(f"{bin_}/expand ") else "peer"
            times[key] += r["times"]
    o, p = statistics.median(times["ours"]) * 1000, statistics.median(times["peer"]) * 1000
    input_, method = c.split(".")
    label = f"{input_} 5 MB, method {method} ({'LZSS' if method == '2' else 'MSZIP'})"
    print(f"| {label} | {o:.1f} | {p:.1f} | {p / o:.2f}x |")
PY
echo
echo "load (1-minute average): $load_start before, $load_end after; $(nproc) processors"
