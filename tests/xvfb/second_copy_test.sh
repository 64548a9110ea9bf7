#!/usr/bin/env bash
# A second copy of the real program under Xvfb: with one copy running, the next one shows no window
# and ends by itself; the first is still running with its one window, active. Under openbox, which
# then refuses to minimise the window (it has no minimise button); then under xfwm4, which lets a
# program minimise it, from being minimised.
# Usage: second_copy_test.sh KESTREL
source "$(dirname "$0")/xvfb_session.sh"
program=$1

# Starts the next copy and checks that it hands over to the first and ends without a window.
second_start() {
  local second_pid shown deadline
  start_program "$program"
  second_pid=$program_pid
  shown=""
  deadline=$(($(now_ms) + 20000))
  while ! has_ended "$second_pid"; do
    [ "$(now_ms)" -lt "$deadline" ] || fail "the second copy did not end by itself"
    shown+=$(visible_windows_of "$second_pid")
    sleep 0.02
  done
  wait_for_exit "$second_pid" 1
  [ -z "$shown" ] || fail "the second copy showed windows: $shown"
  [ "$exit_status" -eq 0 ] || fail "the second copy ended with status $exit_status"

  kill -0 "$first_pid" 2>/dev/null || fail "the first copy ended"
  wait_until 10 is_viewable "$window" || fail "the first copy's window was not brought back under $1"
  # The second copy ended once both requests were answered, the Enter being posted before its answer;
  # by the time the window manager has made the window active, anything that Enter opened is up.
  wait_until 10 is_active "$window" || fail "the first copy's window is not the active one under $1"
  [ "$(visible_windows_of "$first_pid" | wc -l)" -eq 1 ] ||
    fail "the first copy shows $(visible_windows_of "$first_pid" | wc -l) windows under $1"
}

start_xvfb
start_window_manager

start_program "$program"
first_pid=$program_pid
window=$(wait_for_window "$first_pid" Kestrel)
wait_until 10 is_viewable "$window" || fail "the first copy's window is not mapped"
xdotool windowminimize "$window"
sleep 0.5
is_viewable "$window" || fail "openbox minimised the window that has no minimise button"
second_start openbox

start_xfwm4 --replace
wait_until 10 is_viewable "$window" || fail "the window is not mapped under xfwm4"
xdotool windowminimize "$window"
wait_until 10 not_viewable "$window" || fail "the window did not minimise under xfwm4"
second_start xfwm4

wmctrl -i -c "$window"
wait_for_exit "$first_pid" 15
echo "PASS"
