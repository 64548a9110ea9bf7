#!/usr/bin/env bash
# The real program ended by SIGTERM, SIGHUP and SIGINT under Xvfb with openbox and a real tray host
# (trayer): each runs its normal shut-down once: the window's place and size written as on a close,
# the icon gone from the tray, exit status 0. A second signal while that shut-down waits (on the
# error box of a settings file that cannot be written) ends the program at once, by that signal.
# Usage: end_on_signals_test.sh KESTREL
source "$(dirname "$0")/xvfb_session.sh"
program=$1

start_xvfb
start_window_manager
start_tray_host

for signal in TERM HUP INT; do
  # Moved by the user, then ended by the signal: the new place is what is written.
  start_and_move
  kill -"$signal" "$program_pid"
  wait_for_exit "$program_pid" 15
  expect_shut_down "SIG$signal" "$icon"
  echo "SIG$signal: ended through its shut-down"
done

# The settings file is a folder: the first write, at start-up, fails and its box waits. A signal
# asks for the shut-down, which waits for the box; a second signal ends the program at once.
rm -f "$ini" && mkdir "$ini"
start_program "$program"
box=$(wait_for_window "$program_pid" Kestrel)
wait_until 10 is_viewable "$box" || fail "the settings box is not mapped"
kill -TERM "$program_pid"
sleep 1
kill -0 "$program_pid" 2>/dev/null || fail "the first SIGTERM did not wait for the open box"
kill -TERM "$program_pid"
wait_for_exit "$program_pid" 5
[ "$exit_status" -eq 143 ] || fail "a second SIGTERM gave status $exit_status, not 143 (ended by the signal)"
echo "PASS"
