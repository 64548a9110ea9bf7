#!/usr/bin/env bash
# The real program as a client of a real X session manager (xsm) under Xvfb with openbox and a real
# tray host (trayer): when the session ends (xsm's shutdown: a save of every client, then its end)
# the program runs its normal shut-down, with its window shown and with it hidden in the tray: the
# window's place and size written as on a close, SysTray not written, the icon gone from the tray,
# exit status 0; and the session manager, its last client gone, ends too. The same when the
# session ends while the start waits on a box.
# Usage: session_logout_test.sh KESTREL
source "$(dirname "$0")/xvfb_session.sh"
program=$1

for tool in xsm xprop; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed" >&2; exit 77; }
done
# Qt speaks the session protocol only when its X platform library is built with libSM.
qpa=$(PATH="$PATH:/usr/sbin:/sbin" ldconfig -p | awk '/libQt6XcbQpa\.so\.6 / { print $NF; exit }')
[ -n "$qpa" ] && ldd "$qpa" | grep -q 'libSM\.so' ||
  { echo "SKIP: Qt's X platform library (${qpa:-not found}) is not linked with libSM" >&2; exit 77; }

start_xvfb
start_window_manager
start_tray_host

# Starts xsm with a new session whose one start-up command hands its address to this script, and
# exports SESSION_MANAGER for the program started next; xsm's pid goes to $xsm_pid.
start_session_manager() {
  rm -rf "$HOME"/.XSM* "$HOME"/.SM* "$WORK/sm"  # no saved session: xsm would ask which to load
  printf '%s\n' "$WORK/tell-session-manager" >"$HOME/.xsmstartup"
  xsm >>"$WORK/xsm.log" 2>&1 &
  xsm_pid=$!
  session_pids+=("$xsm_pid")
  wait_until 15 test -s "$WORK/sm" || fail "xsm did not start its session: $(cat "$WORK/xsm.log")"
  SESSION_MANAGER=$(cat "$WORK/sm")
  export SESSION_MANAGER
}
printf '#!/bin/sh\necho "$SESSION_MANAGER" >%s/sm.new && mv %s/sm.new %s/sm\n' "$WORK" "$WORK" "$WORK" \
  >"$WORK/tell-session-manager"
chmod +x "$WORK/tell-session-manager"

# The session client id the program registered under, on its client leader window.
client_id_of() {
  local leader
  leader=$(xprop -id "$1" WM_CLIENT_LEADER 2>/dev/null | awk '/window id/ { print $NF }')
  [ -n "$leader" ] && xprop -id "$leader" SM_CLIENT_ID 2>/dev/null | sed -n 's/^SM_CLIENT_ID(STRING) = "\(.*\)"$/\1/p'
}
has_client_id() { [ -n "$(client_id_of "$1")" ]; }

for shown in shown hidden; do
  start_session_manager
  # Moved by the user, then (hidden in the tray by a click on its icon and) logged out.
  start_and_move
  wait_until 10 has_client_id "$window" ||
    fail "the program did not join the session: no SM_CLIENT_ID: $(cat "$WORK/program.log")"
  if [ "$shown" = hidden ]; then
    click_tray_icon "$icon" 1
    wait_until 10 not_viewable "$window" || fail "a click on the icon did not hide the window"
  fi
  # xsm's shutdown from outside: every client saves (fast, without interaction), then is told to end.
  kill -TERM "$xsm_pid"
  wait_for_exit "$program_pid" 15
  expect_shut_down "window $shown" "$icon"
  wait_for_exit "$xsm_pid" 15
  [ "$exit_status" -eq 0 ] || fail "$shown: xsm ended with status $exit_status: $(cat "$WORK/xsm.log")"
  echo "window $shown: ended through its shut-down at the session's end"
done

# The session ends while the start waits on a box (the settings file, a folder, could not be
# written; a writable one is put in its place). Qt's end closes the box and ends only the box's
# event loop; the start goes on, and then the program's normal end must still come.
start_session_manager
rm -f "$ini" && mkdir "$ini"
start_program "$program"
box=$(wait_for_window "$program_pid" Kestrel)
wait_until 10 is_viewable "$box" || fail "the settings box is not mapped"
wait_until 10 has_client_id "$box" || fail "the program did not join the session: $(cat "$WORK/program.log")"
rmdir "$ini" && printf '[Settings]\nRunOnce=1\n' >"$ini"
kill -TERM "$xsm_pid"
wait_for_exit "$program_pid" 15
[ "$exit_status" -eq 0 ] || fail "box: exit status $exit_status: $(cat "$WORK/program.log")"
[ -n "$(ini_value "$ini" Settings MainLeft)" ] && [ -n "$(ini_value "$ini" Settings MainWidth)" ] ||
  fail "box: no place written: $(cat "$ini")"
[ -z "$(ini_value "$ini" Settings SysTray)" ] || fail "box: SysTray was written: $(cat "$ini")"
wait_for_exit "$xsm_pid" 15
[ "$exit_status" -eq 0 ] || fail "box: xsm ended with status $exit_status: $(cat "$WORK/xsm.log")"
echo "box at start: ended through its shut-down at the session's end"
echo "PASS"
