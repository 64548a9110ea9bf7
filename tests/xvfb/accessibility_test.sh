#!/usr/bin/env bash
# The real program under Xvfb and openbox with the desktop's accessibility bus: a script reads its
# window through AT-SPI and drives it with xdotool (accessibility_check.py), then presses Exit
# through the button's accessible action, and the program ends.
# Usage: accessibility_test.sh KESTREL
source "$(dirname "$0")/xvfb_session.sh"
program=$1

start_xvfb
start_window_manager
start_accessibility_bus
touch "$WORK/work/readme.txt" "$WORK/work/SETUP.EX_"

start_program "$program"
window=$(wait_for_window "$program_pid" Kestrel)
wait_until 10 is_viewable "$window" || fail "window $window is not mapped"
# Debian's own python3: the GObject bindings of the accessibility library are installed for it.
timeout 90 /usr/bin/python3 -W ignore::DeprecationWarning "$(dirname "$0")/accessibility_check.py" "$program_pid" || fail "program log: $(cat "$WORK/program.log")"
wait_for_exit "$program_pid" 15
[ "$exit_status" -eq 0 ] || fail "the program ended with status $exit_status: $(cat "$WORK/program.log")"
echo "PASS"
