#!/usr/bin/env bash
# The real program's tray icon under Xvfb with openbox and a real tray host (trayer): the icon is
# embedded with the tip "Kestrel", a click hides the window, a second start brings it back, a double
# click shows it, a right click opens the two-item menu. Then the same program without any tray: Hide is never
# offered, so no way through the menus leaves the window hidden.
# Usage: tray_icon_test.sh KESTREL
source "$(dirname "$0")/xvfb_session.sh"
program=$1
command -v trayer >/dev/null || fail "trayer is not installed"

start_xvfb
start_window_manager

start_tray_host
start_accessibility_bus

main_window() { main_window_of "$program_pid"; }
start_program "$program"
wait_for_window "$program_pid" Kestrel >/dev/null
wait_until 10 main_window >/dev/null || fail "the main window did not appear"
window=$(main_window)

icon_window() { tray_icon_of "$program_pid" "$window"; }
wait_until 15 icon_window >/dev/null || fail "no tray icon appeared; program log: $(cat "$WORK/program.log")"
icon=$(icon_window)

click_icon() { click_tray_icon "$icon" "$@"; }
click_icon 1
wait_until 10 not_viewable "$window" || fail "a click on the icon did not hide the window"

# Starting the program again brings the hidden window back through the running copy.
first_pid=$program_pid
start_program "$program"
second_pid=$program_pid
wait_for_exit "$second_pid" 20
program_pid=$first_pid
wait_until 10 is_viewable "$window" || fail "a second start did not bring the hidden window back"
click_icon 1
wait_until 10 not_viewable "$window" || fail "a click on the icon did not hide the window again"

click_icon 1 2
wait_until 10 is_viewable "$window" || fail "a double click on the icon did not show the window"

# The tip on the icon, and a right click opening the two-item menu, as a screen reader sees them.
sleep 0.6  # a person's pause: a press within the double-click time of the last would pair with it
timeout 60 /usr/bin/python3 -W ignore::DeprecationWarning "$(dirname "$0")/tray_menu_check.py" "$program_pid" "$icon" ||
  fail "program log: $(cat "$WORK/program.log")"
is_viewable "$window" || fail "closing the tray menu hid the window"

wmctrl -i -c "$window"
wait_for_exit "$program_pid" 15
[ "$exit_status" -eq 0 ] || fail "the program ended with status $exit_status"
ini=$XDG_CONFIG_HOME/Kestrel/Kestrel.ini
[ "$(ini_value "$ini" Settings SysTray)" != "0" ] || fail "SysTray was written as 0"

# No tray host at all: try Hide from the View menu in and out of the tray.
kill "$trayer_pid" 2>/dev/null || true
wait_until 10 sh -c '! xdotool search --class trayer >/dev/null 2>&1' || fail "trayer did not end"
start_program "$program"
window=$(wait_for_window "$program_pid" Kestrel)
wait_until 10 is_viewable "$window" || fail "the window is not mapped (no tray)"
view_menu() {  # view_menu KEY: opens the View menu and presses KEY in it, then closes what is open
  timeout 5 xdotool windowactivate --sync "$window" 2>/dev/null || true
  xdotool key --window "$window" alt+v
  xdotool key "$1"
  xdotool key Escape Escape
}
for key in h v d h; do
  view_menu "$key"
done
# Events are handled in order: once a fresh menu opens and closes, every key above has been seen.
xdotool key --window "$window" alt+v
if ! wait_until 10 sh -c "[ \$(xdotool search --onlyvisible --pid $program_pid 2>/dev/null | wc -l) -gt 1 ]"; then
  is_viewable "$window" || fail "without a tray the window was left hidden"
  fail "the View menu did not open"
fi
xdotool key Escape
is_viewable "$window" || fail "without a tray the window was left hidden"
wmctrl -i -c "$window"
wait_for_exit "$program_pid" 15
echo "PASS"
