#!/usr/bin/env bash
# SZDD benchmark: our compress.exe and expand against mscompress, msexpand, 7-Zip and libmspack on
# the same inputs, timed as whole processes with hyperfine. See bench/README.md.
#
#   bench/szdd/run.sh BUILD_DIR [RUNS]
#
# BUILD_DIR holds bin/compress.exe, bin/expand, bin/szdd_codec_driver and bin/mspack_szdd_expand
# (cmake --build BUILD_DIR). RUNS (default 10) is the number of timed runs for our tools and the
# fast peers; the slow ones (mscompress, msexpand) run SLOW_RUNS times (default 2).
set -euo pipefail

if [[ $# -lt 1 ]]; then
  echo "usage: $0 BUILD_DIR [RUNS]" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
runs=${2:-10}
slow_runs=${SLOW_RUNS:-2}
bin=$build/bin

driver=$bin/szdd_codec_driver
mspack=$bin/mspack_szdd_expand
compress=$bin/compress.exe
expand=$bin/expand
for f in "$driver" "$mspack"; do
  [[ -x $f ]] || { echo "missing $f: build the szdd_codec_driver and mspack_szdd_expand targets" >&2; exit 1; }
done
for tool in hyperfine 7zz msexpand mscompress; do
  command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 1; }
done
compress_cmd=("$compress")
expand_cmd=("$expand")
compress_name="compress.exe"
expand_name="expand"
if [[ ! -x $compress || ! -x $expand ]]; then
  echo "note: the command-line tools are not built; timing the bench driver instead" >&2
  compress_cmd=("$driver" compress)
  expand_cmd=("$driver" expand)
  compress_name="driver compress"
  expand_name="driver expand"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/szdd-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

# --- Inputs, the same on every run on this machine --------------------------------------------
# Text: licence and copyright texts in name order. Binary: programs from /usr/bin in name order.
# Random: the driver's seeded generator.
make_inputs() {
  LC_ALL=C find /usr/share/common-licenses /usr/share/doc -type f \( -name 'copyright' -o -path '*/common-licenses/*' \) \
    -print0 2>/dev/null | LC_ALL=C sort -z | xargs -0 cat 2>/dev/null | head -c 5000000 >"$work/text.txt" || true
  LC_ALL=C find /usr/bin -maxdepth 1 -type f -size +10k -print0 | LC_ALL=C sort -z | xargs -0 cat 2>/dev/null |
    head -c 9000000 >"$work/binary.bin" || true
  "$driver" noise 4000000 1 "$work/random.bin"
  for f in text.txt binary.bin; do
    local want=$([[ $f == text.txt ]] && echo 5000000 || echo 9000000)
    [[ $(stat -c %s "$work/$f") -eq $want ]] || { echo "could not gather $want bytes for $f" >&2; exit 1; }
  done
}

# Mean wall time in seconds of one command (hyperfine, no shell); extra hyperfine options first.
mean_time() {
  local n=$1
  shift
  hyperfine -N --style none -w 1 -r "$n" --export-csv "$work/t.csv" "$@" >/dev/null 2>&1 ||
    { echo "timing failed: $*" >&2; exit 1; }
  awk -F, 'NR == 2 { print $2 }' "$work/t.csv"
}

q() { printf '%q' "$1"; }  # one shell word, for hyperfine's command lines

same() { cmp -s "$1" "$2" || { echo "wrong output: $2 differs from $1" >&2; exit 1; }; }

make_inputs
names=(text binary random)
files=(text.txt binary.bin random.bin)
labels=("text 5 MB" "binary 9 MB" "random 4 MB")
declare -A r

for i in 0 1 2; do
  name=${names[$i]}
  in=$work/${files[$i]}
  size=$(stat -c %s "$in")
  ours=$work/$name.ours._
  out=$work/$name.out
  echo "== $name: compressing" >&2

  # Sizes: ours, the optimum of one parse of the whole input, mscompress's.
  "${compress_cmd[@]}" "$in" "$ours"
  r[$name.ours]=$(stat -c %s "$ours")
  r[$name.optimum]=$("$driver" optimum -m 16 "$in")
  "$driver" compress -m 18 "$in" "$work/$name.18._"
  r[$name.ours18]=$(stat -c %s "$work/$name.18._")
  mkdir -p "$work/ms"
  cp "$in" "$work/ms/$name"
  rm -f "$work/ms/${name}_"
  mscompress "$work/ms/$name" >/dev/null
  r[$name.ms]=$(stat -c %s "$work/ms/${name}_")

  # Compression time, each run writing a new file.
  r[$name.t_compress]=$(mean_time "$runs" --prepare "rm -f $(q "$out")" "$(q "${compress_cmd[0]}") ${compress_cmd[1]:-} $(q "$in") $(q "$out")")
  r[$name.t_compress1]=$(mean_time "$runs" --prepare "rm -f $(q "$out")" "$(q "$driver") compress -t 1 $(q "$in") $(q "$out")")
  same "$ours" "$out"
  r[$name.t_mscompress]=$(mean_time "$slow_runs" --prepare "rm -f $(q "$work/ms/${name}_")" "mscompress $(q "$work/ms/$name")")

  # Expansion time of our file, each reader writing a new file.
  echo "== $name: expanding" >&2
  cp "$ours" "$work/ms/$name.tx_"
  r[$name.t_expand]=$(mean_time "$runs" --prepare "rm -f $(q "$out")" "$(q "${expand_cmd[0]}") ${expand_cmd[1]:-} $(q "$ours") $(q "$out")")
  same "$in" "$out"
  r[$name.t_7zz]=$(mean_time "$runs" --prepare "rm -f $(q "$out")" --output="$out" "7zz e -so $(q "$ours")")
  same "$in" "$out"
  r[$name.t_mspack]=$(mean_time "$runs" --prepare "rm -f $(q "$out")" "$(q "$mspack") $(q "$ours") $(q "$out")")
  same "$in" "$out"
  r[$name.t_msexpand]=$(mean_time "$slow_runs" --prepare "rm -f $(q "$work/ms/$name.tx")" "msexpand $(q "$work/ms/$name.tx_")")
  same "$in" "$work/ms/$name.tx"
  r[$name.size]=$size
done

# --- Report ---------------------------------------------------------------------------------------
row() {  # label, then one value per input
  printf '  %-34s' "$1"
  shift
  printf ' %16s' "$@"
  printf '\n'
}
val() { printf '%s' "$1"; }
ms() { awk -v t="$1" 'BEGIN { printf "%.1f ms", t * 1000 }'; }
mbs() { awk -v t="$1" -v b="$2" 'BEGIN { printf "%.0f MB/s", b / t / 1e6 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1fx", a / b }'; }
pct() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%+.3f %%", (a - b) * 100 / b }'; }
each() {  # each FUNCTION KEY [KEY2]: FUNCTION applied to r[name.KEY] (and r[name.KEY2]) per input
  local f=$1 k=$2 k2=${3:-}
  for name in "${names[@]}"; do
    if [[ -n $k2 ]]; then $f "${r[$name.$k]}" "${r[$name.$k2]}"; else $f "${r[$name.$k]}"; fi
    printf '\n'
  done
}
cols() { mapfile -t v < <("$@"); row "$label" "${v[@]}"; }

echo
echo "SZDD benchmark: $build ($runs runs; mscompress and msexpand $slow_runs), mean wall time per process"
echo "$(nproc) processors; $(uname -r)"
echo
row "" "${labels[@]}"
echo "Compressed size (bytes)"
label="ours ($compress_name)"; cols each val ours
label="optimum, lengths up to 16"; cols each val optimum
label="ours vs optimum"; cols each pct ours optimum
label="mscompress"; cols each val ms
label="ours vs mscompress"; cols each pct ours ms
label="ours, lengths up to 18 (-m 18)"; cols each val ours18
label="  vs mscompress"; cols each pct ours18 ms
echo "Compression"
label="$compress_name"; cols each ms t_compress
label="  throughput"; cols each mbs t_compress size
label="ours, one thread (driver -t 1)"; cols each ms t_compress1
label="mscompress"; cols each ms t_mscompress
label="speed vs mscompress"; cols each ratio t_mscompress t_compress
label="  one thread vs mscompress"; cols each ratio t_mscompress t_compress1
echo "Expansion of our files (output to a new file)"
label="$expand_name"; cols each ms t_expand
label="  throughput"; cols each mbs t_expand size
label="7zz e -so"; cols each ms t_7zz
label="  ours vs 7zz"; cols each ratio t_7zz t_expand
label="libmspack (mspack_szdd_expand)"; cols each ms t_mspack
label="  ours vs libmspack"; cols each ratio t_mspack t_expand
label="msexpand"; cols each ms t_msexpand
label="  ours vs msexpand"; cols each ratio t_msexpand t_expand
