#!/usr/bin/env bash
# Compression through the whole path against compress.exe alone, on the same 100 MB file, in one run
# (bench_rounds: median wall time of rounds in turning order). See bench/README.md.
#
#   bench/compress_path/run.sh BUILD_DIR [RUNS]
#
# BUILD_DIR holds bin/kestrel.pif, bin/kestrel-run, bin/compress.exe, bin/bench_compress_path and
# bin/bench_rounds (cmake --build BUILD_DIR). RUNS: rounds, each one timed run of both commands,
# default 10.
set -euo pipefail

if [[ $# -lt 1 ]]; then
  echo "usage: $0 BUILD_DIR [RUNS]" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
runs=${2:-10}
bin=$build/bin
for f in kestrel.pif kestrel-run compress.exe bench_compress_path bench_rounds; do
  [[ -e $bin/$f ]] || { echo "missing $bin/$f: build first" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/compress-path-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

# A program folder as installed: the three outside components side by side.
mkdir "$work/program" "$work/path out" "$work/direct out"
cp "$bin/kestrel.pif" "$bin/kestrel-run" "$bin/compress.exe" "$work/program/"

# The input: programs from /usr/bin in name order, repeated up to 100 MB (the same on every run on
# one machine).
input="$work/Input File.bin"
size=100000000
while [[ ! -s $input || $(stat -c %s "$input") -lt $size ]]; do
  LC_ALL=C find /usr/bin -maxdepth 1 -type f -size +10k -print0 | LC_ALL=C sort -z | xargs -0 cat 2>/dev/null >>"$input" || true
done
truncate -s $size "$input"

# Rounds alternate the two commands, in an order that turns each round, after one untimed run of
# each, so that a change in the machine's load falls on both alike.
{
  printf '%s\t0\t\t\t\t%s\t%s\t%s\n' direct "$work/program/compress.exe" "$input" "$work/direct out/Input File.bi_"
  printf '%s\t0\t\t\t\t%s\t%s\t%s\t%s\n' path "$bin/bench_compress_path" "$work/program" "$input" "$work/path out"
} >"$work/commands"
"$bin/bench_rounds" "$runs" 1 <"$work/commands" >"$work/times"

cmp "$work/path out/Input File.bi_" "$work/direct out/Input File.bi_" ||
  { echo "the two ways gave different files" >&2; exit 1; }
[[ ! -e $work/program/_tempcom.bat && ! -e $work/program/error.log ]] ||
  { echo "the script failed or was left behind" >&2; exit 1; }

median() { awk -v k="$1" '$1 == k { print $3 }' "$work/times" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
direct=$(median direct)
path=$(median path)
echo "Compression of 100 MB ($runs alternating rounds, median wall time; $(nproc) processors, load $(cut -d' ' -f1 /proc/loadavg))"
awk -v d="$direct" -v p="$path" 'BEGIN {
  printf "  compress.exe directly:                                  %8.1f ms\n", d * 1000
  printf "  script + launcher + interpreter + compress.exe:         %8.1f ms\n", p * 1000
  printf "  ratio whole path / direct:                              %8.3f   (target <= 1.100: %s)\n", p / d, p / d <= 1.1 ? "met" : "NOT met"
}'
