#!/usr/bin/env bash
# Profiles a program's start-up up to its first window, on a private Xvfb with fresh HOME and XDG
# folders (a first copy with no settings, as bench_startup starts it).
#
#   bench/startup/profile.sh BUILD time     [N] [PROGRAM ARGS...]  median time to the first map
#   bench/startup/profile.sh BUILD timeline [N] [PROGRAM ARGS...]  median time of each start-up event
#   bench/startup/profile.sh BUILD callgrind    [PROGRAM ARGS...]  instructions per function and thread
#   bench/startup/profile.sh BUILD perf         [PROGRAM ARGS...]  perf record with call stacks
#
# PROGRAM defaults to BUILD/bin/kestrel. callgrind and perf stop the program at its first map, so the
# profile holds only the work done before the window is shown; their output goes to ./startup.*.
# timeline runs N times (21 unless given) with STARTUP_TIMELINE set (see stop_at_first_map.c).
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd); mode=${2:?time, timeline, callgrind or perf}; shift 2
runs=15; [[ $mode == timeline ]] && runs=21
if [[ $mode == time* && ${1:-} =~ ^[0-9]+$ ]]; then runs=$1; shift; fi
[[ $# -gt 0 ]] || set -- "$build/bin/kestrel"
program=$1; shift
[[ $program == */* ]] && program=$(realpath "$program")  # each start runs in a folder of its own
set -- "$program" "$@"
hook=$build/bench/startup/libstop_at_first_map.so
[[ -f $hook ]] || { echo "profile.sh: build the bench first ($hook is missing)" >&2; exit 1; }

# -noreset: otherwise the server resets when a start's program leaves, and the next start's
# xcb_connect waits for the reset (20 to 30 ms here).
Xvfb :97 -noreset -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
root=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null; rm -rf "$root"' EXIT
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X97 ]] && break; sleep 0.1; done

# One start in fresh folders; prints what the hook prints.
start() {
  local home; home=$(mktemp -d "$root/start.XXXX")
  mkdir -p "$home/home" "$home/run" "$home/config/Kestrel" && chmod 700 "$home/run"
  printf '[Settings]\nRunOnce=1\n' >"$home/config/Kestrel/Kestrel.ini"  # not the first run, which opens the help too
  (cd "$home/home" && env DISPLAY=:97 QT_QPA_PLATFORM=xcb HOME="$home/home" XDG_CONFIG_HOME="$home/config" \
    XDG_STATE_HOME="$home/state" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
    XDG_RUNTIME_DIR="$home/run" LD_PRELOAD="$hook" "$@")
}

case $mode in
  time)
    for _ in $(seq "$runs"); do STOP_AT_FIRST_MAP=1 start timeout 10 "$@" 2>&1 | grep 'first map' | awk '{print $3}'; done |
      sort -n | awk '{a[NR]=$1} END {printf "first map after %.2f ms (median of %d, min %.2f, max %.2f)\n", a[int((NR+1)/2)], NR, a[1], a[NR]}'
    ;;
  timeline)
    # One file per start; a start that never mapped a window wrote none and is left out.
    for i in $(seq "$runs"); do
      STARTUP_TIMELINE="$root/timeline.$i" STOP_AT_FIRST_MAP=1 start timeout 10 "$@" >/dev/null 2>&1 || true
    done
    shopt -s nullglob; files=("$root"/timeline.*)
    (( ${#files[@]} )) || { echo "profile.sh: no start reached its first map" >&2; exit 1; }
    echo "start-up events, median over ${#files[@]} of $runs starts, ms after the hook's load:"
    # "ms name" lines to "name<TAB>ms<TAB>place in its start", a name's second occurrence in a start
    # named "name #2"; then per name the median time and the mean place, which orders equal times.
    awk 'FNR == 1 { split("", seen); done = 0 } $0 == "end" { done = 1 } done { next }
         { ms = $1; $1 = ""; name = substr($0, 2); if (++seen[name] > 1) name = name " #" seen[name]
           print name "\t" ms "\t" FNR }' "${files[@]}" |
      LC_ALL=C sort -t $'\t' -k1,1 -k2,2g |
      awk -F '\t' -v starts=${#files[@]} '
        function flush() { if (k) printf "%.3f\t%.3f\t%s%s\n", k % 2 ? v[(k + 1) / 2] : (v[k / 2] + v[k / 2 + 1]) / 2,
                                        places / k, name, k < starts ? " (in " k " of " starts " starts)" : "" }
        $1 != name { flush(); name = $1; k = 0; places = 0 } { v[++k] = $2; places += $3 } END { flush() }' |
      sort -t $'\t' -k1,1g -k2,2g | awk -F '\t' '{ printf "  %9.2f  %s\n", $1, $3 }'
    ;;
  callgrind)
    STOP_AT_FIRST_MAP=1 start valgrind --tool=callgrind --separate-threads=yes \
      --callgrind-out-file="$PWD/startup.callgrind.%p" "$@" 2>&1 | grep -E 'first map|Collected' || true
    echo "callgrind_annotate --inclusive=yes startup.callgrind.<pid>-01   # the main thread"
    ;;
  perf)
    STOP_AT_FIRST_MAP=1 start perf record -F 20000 --call-graph dwarf,32768 -o "$PWD/startup.perf" "$@" 2>&1 |
      grep -E 'first map|perf record' || true
    echo "perf report -i startup.perf"
    ;;
  *) echo "profile.sh: unknown mode $mode" >&2; exit 2 ;;
esac
