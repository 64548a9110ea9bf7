#!/usr/bin/env bash
# A second copy of the real program under Xvfb and openbox: with one copy running, the next one
# shows no window and ends by itself; the first is still running with its one window, brought back
# from being minimised.
# Usage: second_copy_test.sh KESTREL
source "$(dirname "$0")/xvfb_session.sh"
program=$1

start_xvfb
start_window_manager

start_program "$program"
first_pid=$program_pid
window=$(wait_for_window "$first_pid" Kestrel)
wait_until 10 is_viewable "$window" || fail "the first copy's window is not mapped"
xdotool windowminimize "$window"
wait_until 10 sh -c "! xwininfo -id $window | grep -q 'Map State: IsViewable'" || fail "the window did not minimise"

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
wait_until 10 is_viewable "$window" || fail "the first copy's window was not brought back"
# The second copy ended once both requests were answered, the Enter being posted before its answer;
# by the time the window manager has made the window active, anything that Enter opened is up.
wait_until 10 is_active "$window" || fail "the first copy's window is not the active one"
[ "$(visible_windows_of "$first_pid" | wc -l)" -eq 1 ] ||
  fail "the first copy shows $(visible_windows_of "$first_pid" | wc -l) windows"

wmctrl -i -c "$window"
wait_for_exit "$first_pid" 15
echo "PASS"
