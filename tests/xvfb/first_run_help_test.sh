#!/usr/bin/env bash
# The first start of the real program under Xvfb and openbox, with a tray host as desktops have one,
# opens the help window "Help - Kestrel" over the main window, on its contents (the tray icon, drawn
# first, is no main window to wait for); the next start opens the main window alone, and F1 in it
# opens the help.
# Usage: first_run_help_test.sh KESTREL
source "$(dirname "$0")/xvfb_session.sh"
program=$1

start_xvfb
start_window_manager
start_tray_host
rm -f "$XDG_CONFIG_HOME/Kestrel/Kestrel.ini"

start_program "$program"
main=$(wait_for_window "$program_pid" Kestrel)
help=$(wait_for_window "$program_pid" "Help - Kestrel")
wait_until 10 is_viewable "$main" || fail "the main window is not mapped"
wait_until 10 is_viewable "$help" || fail "the help window is not mapped"
# Over the main window: later in the window manager's stacking order, which lists the bottom first.
stack_index() {
  xprop -root _NET_CLIENT_LIST_STACKING | tr -d ',' | tr ' ' '\n' | grep -n -x "$(printf '0x%x' "$1")" | cut -d: -f1
}
help_above_main() { [ "$(stack_index "$help")" -gt "$(stack_index "$main")" ] 2>/dev/null; }
wait_until 10 help_above_main || fail "the help window is behind the main window: $(xprop -root _NET_CLIENT_LIST_STACKING)"
sleep 1  # and stays there once the main window has settled
help_above_main || fail "the main window came over the help window: $(xprop -root _NET_CLIENT_LIST_STACKING)"
# Either window comes in front of the other when it is made active (as a taskbar or Alt+Tab does):
# openbox keeps no window of the program above the other.
timeout 5 xdotool windowactivate --sync "$main" 2>/dev/null || true
wait_until 10 eval '! help_above_main' || fail "the activated main window stays behind the help window"
timeout 5 xdotool windowactivate --sync "$help" 2>/dev/null || true
wait_until 10 help_above_main || fail "the activated help window stays behind the main window"
ini="$XDG_CONFIG_HOME/Kestrel/Kestrel.ini"
[ "$(ini_value "$ini" Settings RunOnce)" = "1" ] || fail "RunOnce is not 1: $(cat "$ini")"
ls "$XDG_CACHE_HOME"/Kestrel/help/*/kestrel.qhc >/dev/null 2>&1 || fail "no copy of the help in the cache"
wmctrl -i -c "$help"
wait_until 10 sh -c "! xwininfo -id $help 2>/dev/null | grep -q 'Map State: IsViewable'" || fail "the help window did not close"
kill -0 "$program_pid" 2>/dev/null || fail "closing the help ended the program: $(cat "$WORK/program.log")"
wmctrl -i -c "$main"
wait_for_exit "$program_pid" 15
[ "$exit_status" -eq 0 ] || fail "the program ended with status $exit_status: $(cat "$WORK/program.log")"

start_program "$program"
main=$(wait_for_window "$program_pid" Kestrel)
wait_until 10 is_viewable "$main" || fail "the main window is not mapped on the second start"
timeout 5 xdotool windowactivate --sync "$main" 2>/dev/null || true
# The first-run help would be opened while the window loads, before it is shown. A menu opened and
# closed now is handled after all of that: once it has been up, any help window would be too.
# The main window and the tray icon are the program's windows before the menu opens.
wait_until 10 sh -c "[ \$(xdotool search --onlyvisible --pid $program_pid 2>/dev/null | wc -l) -eq 2 ]" ||
  fail "the main window and the tray icon are not the only windows: $(visible_windows_of "$program_pid")"
xdotool key --window "$main" alt+v
wait_until 10 sh -c "[ \$(xdotool search --onlyvisible --pid $program_pid 2>/dev/null | wc -l) -gt 2 ]" ||
  fail "the View menu did not open"
xdotool key Escape
wait_until 10 sh -c "[ \$(xdotool search --onlyvisible --pid $program_pid 2>/dev/null | wc -l) -eq 2 ]" ||
  fail "the View menu did not close, or another window is open: $(visible_windows_of "$program_pid")"
[ -z "$(windows_of "$program_pid" "Help - Kestrel")" ] || fail "the help opened again on the second start"
xdotool key --window "$main" F1
help=$(wait_for_window "$program_pid" "Help - Kestrel")
wait_until 10 is_viewable "$help" || fail "F1 did not show the help window"
wmctrl -i -c "$main"
wait_for_exit "$program_pid" 15
echo "PASS"
