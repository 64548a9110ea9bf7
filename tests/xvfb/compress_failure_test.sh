#!/usr/bin/env bash
# A compression that fails after its launch reaches the user while the program runs: the real
# program under Xvfb with openbox and the accessibility bus, its launcher and interpreter beside it,
# and as its compressor a stand-in that fails with a message of its own. Compress of a file through
# the window reports the launch in the status line, then the program shows a box naming the file and
# the compressor's reason (compress_failure_check.py); a screenshot of it is kept.
# Usage: compress_failure_test.sh KESTREL_RUN FAKE_COMPRESS ARTIFACTS
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb_session.sh"
built=$(dirname "$1")
mkdir -p "$WORK/program" "$3"
cp "$built/kestrel" "$built/kestrel-run" "$built/kestrel.pif" "$WORK/program/"
cp "$2" "$WORK/program/compress.exe"
export FAKE_COMPRESS_EXIT=6 PATH=/usr/bin:/bin
seq 1 1000 >"$WORK/work/notes.txt"

start_xvfb
start_window_manager
start_accessibility_bus
start_program "$WORK/program/kestrel"
wait_for_window "$program_pid" Kestrel >/dev/null
timeout 90 /usr/bin/python3 -W ignore::DeprecationWarning "$here/compress_failure_check.py" "$program_pid" notes.txt \
  "told to fail with 6" || fail "program log: $(cat "$WORK/program.log")"
import -window root "$3/compress_failure.png" || fail "no screenshot"
grep -q "failed with exit status 6" "$WORK/program/error.log" || fail "error.log lacks the failure: $(cat "$WORK/program/error.log")"
