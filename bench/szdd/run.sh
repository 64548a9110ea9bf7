#!/usr/bin/env bash
# The codec's whole table in one run: our compress.exe and expand against mscompress, msexpand,
# 7-Zip and libmspack and against the copy limit (cat of the expanded file into a new file), the
# sizes against the optimum, memory and time per megabyte from 10 MB to 1 GB, and the window's
# file list against a sorted readdir. See bench/README.md.
#
#   bench/szdd/run.sh BUILD_DIR [ROUNDS]
#
# BUILD_DIR holds bin/compress.exe, bin/expand, bin/szdd_codec_driver, bin/mspack_szdd_expand,
# bin/bench_rounds and bin/bench_filelist (cmake --build BUILD_DIR). Every input's commands are
# timed as whole processes round by round in an order that changes each round (bench_rounds),
# ROUNDS rounds (default 10); mscompress and msexpand take part in SLOW_ROUNDS of them (default 2),
# on the 200 MB input LARGE_SLOW_ROUNDS (default 1; msexpand, some minutes there, only when
# LARGE_MSEXPAND=1).
# SCALE_SIZES (default "10 100 1000") are the sizes in MB of the memory and linearity rows;
# BENCH_INPUTS (default "text binary random large") picks inputs, for a quick look; BENCH_PARTS
# (default "compress expand filelist") picks what is timed, so "expand" gives the expansion rows only.
set -euo pipefail

if [[ $# -lt 1 ]]; then
  echo "usage: $0 BUILD_DIR [ROUNDS]" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
rounds=${2:-10}
slow_rounds=${SLOW_ROUNDS:-2}
large_slow_rounds=${LARGE_SLOW_ROUNDS:-1}
scale_sizes=${SCALE_SIZES:-10 100 1000}
bin=$build/bin
driver=$bin/szdd_codec_driver
for f in compress.exe expand szdd_codec_driver mspack_szdd_expand bench_rounds bench_filelist; do
  [[ -x $bin/$f ]] || { echo "missing $bin/$f: build first (cmake --build $1)" >&2; exit 1; }
done
for tool in 7zz msexpand mscompress cat; do
  command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/szdd-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/ms"
load() { cut -d' ' -f1 /proc/loadavg; }
first_cpu=$(awk '/^Cpus_allowed_list/ { split($2, a, /[-,]/); print a[1] }' /proc/self/status)
load_start=$(load)
parts=" ${BENCH_PARTS:-compress expand filelist} "
has() { [[ $parts == *" $1 "* ]]; }

# --- Inputs, the same on every run on this machine --------------------------------------------
# Text: licence and copyright texts in name order. Binary: programs from /usr/bin in name order.
# Random: the driver's seeded generator. Large text: the same texts, then headers, Python sources
# and text and HTML pages under /usr in name order, repeated up to 200 MB.
texts() {
  LC_ALL=C find /usr/share/common-licenses /usr/share/doc -type f \( -name 'copyright' -o -path '*/common-licenses/*' \) \
    -print0 2>/dev/null | LC_ALL=C sort -z | xargs -0 cat 2>/dev/null || true
}
more_texts() {
  LC_ALL=C find /usr/include /usr/lib/python3* /usr/share -type f \( -name '*.h' -o -name '*.py' -o -name '*.txt' -o -name '*.html' \) \
    -print0 2>/dev/null | LC_ALL=C sort -z | xargs -0 cat 2>/dev/null || true
}
exactly() {  # exactly FILE BYTES: fails when FILE is shorter
  [[ $(stat -c %s "$1") -ge $2 ]] || { echo "could not gather $2 bytes for $1" >&2; exit 1; }
  truncate -s "$2" "$1"
}
texts | head -c 5000000 >"$work/text.txt" || true
exactly "$work/text.txt" 5000000
LC_ALL=C find /usr/bin -maxdepth 1 -type f -size +10k -print0 | LC_ALL=C sort -z | xargs -0 cat 2>/dev/null |
  head -c 9000000 >"$work/binary.bin" || true
exactly "$work/binary.bin" 9000000
"$driver" noise 4000000 1 "$work/random.bin"
: >"$work/large.txt"
while [[ $(stat -c %s "$work/large.txt") -lt 200000000 ]]; do { texts; more_texts; } | head -c 200000000 >>"$work/large.txt" || true; done
exactly "$work/large.txt" 200000000

names=(text binary random large)
files=(text.txt binary.bin random.bin large.txt)
labels=("text 5 MB" "binary 9 MB" "random 4 MB" "text 200 MB")
declare -A r

same() { cmp -s "$1" "$2" || { echo "wrong output: $2 differs from $1" >&2; exit 1; }; }
line() { local IFS=$'\t'; printf '%s\n' "$*"; }  # one bench_rounds command line

# Median of one command's seconds; per-round ratio of two commands: median (smallest-largest).
median_of() { awk -v k="$2" '$1 == k { print $3 }' "$1" | sort -g | awk '{ v[NR] = $1 } END { if (NR) print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
rss_of() { awk -v k="$2" '$1 == k && $4 > m { m = $4 } END { print m }' "$1"; }
ratio_of() {  # ratio_of TIMES A B: A's time over B's, round by round where both ran
  awk -v a="$2" -v b="$3" '$1 == a { ta[$2] = $3 } $1 == b { tb[$2] = $3 }
    END { n = 0; for (k in ta) if (k in tb) v[++n] = ta[k] / tb[k]
          for (i = 2; i <= n; i++) { x = v[i]; for (j = i - 1; j >= 1 && v[j] > x; j--) v[j + 1] = v[j]; v[j + 1] = x }
          m = (n % 2) ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
          if (n == 1) printf "%.4f (1 round)", m; else printf "%.4f (%.4f-%.4f)", m, v[1], v[n] }' "$1"
}

picked=()
for i in "${!names[@]}"; do
  [[ " ${BENCH_INPUTS:-text binary random large} " == *" ${names[$i]} "* ]] && picked+=("$i")
done
for i in "${picked[@]}"; do
  name=${names[$i]}
  in=$work/${files[$i]}
  ours=$work/$name._
  echo "== $name: sizes" >&2
  "$bin/compress.exe" "$in" "$ours"
  r[$name.size]=$(stat -c %s "$in")
  r[$name.ours]=$(stat -c %s "$ours")
  if has compress; then
    r[$name.optimum]=$("$driver" optimum -m 16 "$in")
    cp "$in" "$work/ms/$name"
  fi
  cp "$ours" "$work/ms/$name.tx_"
  slow=$slow_rounds
  msexpand_rounds=$slow_rounds
  if [[ $name == large ]]; then
    slow=$large_slow_rounds
    msexpand_rounds=$([[ ${LARGE_MSEXPAND:-0} == 1 ]] && echo "$large_slow_rounds" || echo 0)
  fi
  {
    if has compress; then
      line compress 0 "$work/$name.c._" "" "" "$bin/compress.exe" "$in" "$work/$name.c._"
      line compress1 0 "$work/$name.c1._" "" "$first_cpu" "$bin/compress.exe" "$in" "$work/$name.c1._"
      line mscompress "$slow" "$work/ms/${name}_" "" "" mscompress "$work/ms/$name"
    fi
    if has expand; then
      line expand 0 "$work/$name.e" "" "" "$bin/expand" "$ours" "$work/$name.e"
      line 7zz 0 "$work/$name.z" "$work/$name.z" "" 7zz e -so "$ours"
      line copy 0 "$work/$name.k" "$work/$name.k" "" cat "$in"
      line mspack 0 "$work/$name.m" "" "" "$bin/mspack_szdd_expand" "$ours" "$work/$name.m"
      if [[ $msexpand_rounds -gt 0 ]]; then line msexpand "$msexpand_rounds" "$work/ms/$name.tx" "" "" msexpand "$work/ms/$name.tx_"; fi
    fi
  } >"$work/$name.commands"
  echo "== $name: $rounds rounds (load $(load))" >&2
  r[$name.load0]=$(load)
  "$bin/bench_rounds" "$rounds" 1 <"$work/$name.commands" >"$work/$name.times"
  r[$name.load1]=$(load)
  if has compress; then
    same "$ours" "$work/$name.c._"
    same "$ours" "$work/$name.c1._"
    r[$name.ms]=$(stat -c %s "$work/ms/${name}_")
  fi
  if has expand; then
    for out in "$work/$name.e" "$work/$name.z" "$work/$name.k" "$work/$name.m"; do same "$in" "$out"; done
    [[ $msexpand_rounds -eq 0 ]] || same "$in" "$work/ms/$name.tx"
  fi
  t=$work/$name.times
  for k in compress compress1 mscompress expand 7zz copy mspack msexpand; do r[$name.t.$k]=$(median_of "$t" $k); done
  r[$name.rss.compress]=$(rss_of "$t" compress)
  r[$name.rss.expand]=$(rss_of "$t" expand)
  r[$name.x.7zz]=$(ratio_of "$t" expand 7zz)
  r[$name.x.copy]=$(ratio_of "$t" expand copy)
  r[$name.x.mspack]=$(ratio_of "$t" expand mspack)
  r[$name.x.msexpand]=$([[ $msexpand_rounds -gt 0 ]] && ratio_of "$t" expand msexpand || echo "not run")
  r[$name.x.ms]=$(ratio_of "$t" compress mscompress)
  r[$name.x.ms1]=$(ratio_of "$t" compress1 mscompress)
  rm -f "$work/$name".[cezkm]* "$work/ms/$name"*
done

# --- Memory and time per megabyte, 10 MB to 1 GB ----------------------------------------------
scale_rows=()
for mb in $scale_sizes; do
  echo "== $mb MB: memory and time (load $(load))" >&2
  in=$work/scale.txt
  : >"$in"
  while [[ $(stat -c %s "$in") -lt $((mb * 1000000)) ]]; do cat "$work/large.txt" >>"$in"; done
  truncate -s $((mb * 1000000)) "$in"
  "$bin/compress.exe" "$in" "$work/scale._"
  {
    if has compress; then line compress 0 "$work/scale.c._" "" "" "$bin/compress.exe" "$in" "$work/scale.c._"; fi
    if has expand; then line expand 0 "$work/scale.e" "" "" "$bin/expand" "$work/scale._" "$work/scale.e"; fi
  } >"$work/scale.commands"
  "$bin/bench_rounds" 3 1 <"$work/scale.commands" >"$work/scale.times"
  if has expand; then same "$in" "$work/scale.e"; fi
  if has compress; then same "$work/scale._" "$work/scale.c._"; fi
  st=$work/scale.times
  scale_rows+=("$(awk -v mb="$mb" -v c="$(median_of "$st" compress)" -v e="$(median_of "$st" expand)" \
    -v rc="$(rss_of "$st" compress)" -v re="$(rss_of "$st" expand)" '
      function mem(k) { return k == "" ? "-" : sprintf("%.1f MB", k / 1024) }
      function per(t) { return t == "" ? "-" : sprintf("%.2f ms/MB", t * 1000 / mb) }
      BEGIN { printf "| %d MB | %s | %s | %s | %s |", mb, mem(rc), per(c), mem(re), per(e) }')")
  rm -f "$in" "$work/scale"*
done

# --- The file list ----------------------------------------------------------------------------
filelist=
if has filelist; then
  echo "== file list (load $(load))" >&2
  filelist=$(cd "$work" && TMPDIR=$work "$bin/bench_filelist" "${FILELIST_COUNT:-100000}" "$rounds" 2>/dev/null)
fi

# --- Report: Markdown tables ------------------------------------------------------------------
kept_names=() kept_labels=()
for i in "${picked[@]}"; do kept_names+=("${names[$i]}"); kept_labels+=("${labels[$i]}"); done
names=("${kept_names[@]}")
labels=("${kept_labels[@]}")
cell() {  # cell FORMAT KEY: r[name.KEY] through FORMAT for each input, as table cells
  local f=$1 k=$2 out="" name v
  for name in "${names[@]}"; do
    v=${r[$name.$k]:-}
    case $f in
      raw) ;;
      bytes) v=$(printf '%s' "$v" | sed ':a; s/\B[0-9]\{3\}\>/,&/; ta') ;;
      ms) v=$(awk -v t="$v" 'BEGIN { if (t == "") print "-"; else if (t >= 10) printf "%.0f ms", t * 1000; else printf "%.1f ms", t * 1000 }') ;;
      times) v=$(awk -v x="${v%% *}" 'BEGIN { printf "%.0fx", 1 / x }') ;;  # from the ratio's median
      plus) v=$(awk -v a="$v" -v b="${r[$name.optimum]}" 'BEGIN { printf "%+d bytes", a - b }') ;;
      mb) v=$(awk -v k="$v" 'BEGIN { printf "%.1f MB", k / 1024 }') ;;
      load) v="${r[$name.load0]} / ${r[$name.load1]}" ;;
    esac
    out+=" $v |"
  done
  printf '%s\n' "$out"
}
row() { printf '| %s |%s\n' "$1" "$(cell "$2" "$3")"; }

echo
echo "SZDD benchmark, $(date -u '+%Y-%m-%d %H:%M UTC'): $build"
echo "$(nproc) processors, $(uname -r); load average $load_start at the start, $(load) at the end."
echo "Whole processes, $rounds rounds in changing order (mscompress, msexpand: $slow_rounds; on 200 MB $large_slow_rounds),"
echo "medians; ratios are ours over the other's, median of the rounds (smallest-largest)."
echo
printf '| |'; printf ' %s |' "${labels[@]}"; printf '\n'
printf '|---|'; printf -- '---:|%.0s' "${labels[@]}"; printf '\n'
row "load average before / after" load load
row "compressed size, Kestrel" bytes ours
if has compress; then
  row "shortest encoding, matches up to 16" bytes optimum
  row "Kestrel against the shortest" plus ours
  row "compressed size, mscompress" bytes ms
  row "compression, Kestrel (\`compress.exe\`)" ms t.compress
  row "compression, Kestrel on one processor" ms t.compress1
  row "compression, mscompress" ms t.mscompress
  row "Kestrel / mscompress" raw x.ms
  row "  speed against mscompress" times x.ms
  row "one processor / mscompress" raw x.ms1
  row "  speed against mscompress" times x.ms1
fi
if has expand; then
row "expansion, Kestrel (\`expand\`)" ms t.expand
row "expansion, 7-Zip (\`7zz e -so\`)" ms t.7zz
row "copy limit (\`cat OUTPUT > newfile\`)" ms t.copy
row "expansion, libmspack" ms t.mspack
row "expansion, msexpand" ms t.msexpand
row "Kestrel / 7-Zip" raw x.7zz
row "Kestrel / copy limit" raw x.copy
row "Kestrel / libmspack" raw x.mspack
row "Kestrel / msexpand" raw x.msexpand
fi
if has compress; then row "largest memory, compression" mb rss.compress; fi
if has expand; then row "largest memory, expansion" mb rss.expand; fi
echo
echo "| text | memory, compression | compression | memory, expansion | expansion |"
echo "|---|---:|---:|---:|---:|"
printf '%s\n' "${scale_rows[@]}"
if has filelist; then
  echo
  echo "File list (\`bench_filelist\`, ${FILELIST_COUNT:-100000} names):"
  printf '%s\n' "$filelist" | sed -n 's/^/    /; /entries\|(a)\|(b)\|of which\|(c)\|ratio/p'
fi
