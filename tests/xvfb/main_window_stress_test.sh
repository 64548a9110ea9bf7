#!/usr/bin/env bash
# The real program started RUNS times (50 unless given) under Xvfb and openbox while every processor
# is kept busy: each time its window appears with its frame at the remembered place, at the same
# size as every other time, and the program saves that place and size when closed.
# Not part of the default test run: ctest -C stress -R xvfb_main_window_stress, or by hand.
# Usage: main_window_stress_test.sh KESTREL [RUNS]
source "$(dirname "$0")/xvfb_session.sh"
program=$1
runs=${2:-50}

start_xvfb
start_window_manager

# One busy loop per processor, stopped with the session.
for _ in $(seq "$(nproc)"); do
  (while :; do :; done) &
  session_pids+=($!)
done

# A remembered place of 200 x 100 pixels; no tray icon and no first-run help to get in the way.
mkdir -p "$(dirname "$ini")"
printf '[Settings]\nMainLeft=3000\nMainTop=1500\nSysTray=0\nRunOnce=1\n' >"$ini"
first_frame=""
for run in $(seq "$runs"); do
  start_and_close 200 100
  [ -n "$first_frame" ] || first_frame=$frame
  [ "$frame" = "$first_frame" ] || fail "start $run: the frame is $frame, the first start's was $first_frame"
done
echo "PASS: $runs starts, frame $first_frame each time"
