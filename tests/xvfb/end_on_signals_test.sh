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
  printf '[Settings]\nMainLeft=1500\nMainTop=750\nRunOnce=1\n' >"$ini"
  start_program "$program"
  wait_for_window "$program_pid" Kestrel >/dev/null
  wait_until 10 main_window_of "$program_pid" >/dev/null || fail "the main window did not appear"
  window=$(main_window_of "$program_pid")
  wait_until 10 frame_at "$window" 100 50 || fail "the frame is at $(frame_geometry "$window"), not 100 50"
  wait_until 15 tray_icon_of "$program_pid" "$window" >/dev/null || fail "no tray icon appeared"
  icon=$(tray_icon_of "$program_pid" "$window")
  # Moved by the user, then ended by the signal: the new place is what is written.
  xdotool windowmove "$window" 300 200
  wait_until 10 frame_at "$window" 300 200 || fail "the window did not move: $(frame_geometry "$window")"
  kill -"$signal" "$program_pid"
  wait_for_exit "$program_pid" 15
  [ "$exit_status" -eq 0 ] || fail "SIG$signal: exit status $exit_status: $(cat "$WORK/program.log")"
  [ "$(ini_value "$ini" Settings MainLeft) $(ini_value "$ini" Settings MainTop)" = "4500 3000" ] ||
    fail "SIG$signal: the place written is not 4500 3000 twips: $(cat "$ini")"
  [ -n "$(ini_value "$ini" Settings MainWidth)" ] && [ -n "$(ini_value "$ini" Settings MainHeight)" ] ||
    fail "SIG$signal: no size written: $(cat "$ini")"
  [ -z "$(ini_value "$ini" Settings SysTray)" ] || fail "SIG$signal: SysTray was written: $(cat "$ini")"
  kill -0 "$trayer_pid" || fail "the tray host ended"
  wait_until 5 sh -c "! xwininfo -id $icon >/dev/null 2>&1" || fail "SIG$signal: the icon stayed in the tray"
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
