#!/usr/bin/env bash
# The real program under Xvfb and openbox with the desktop's accessibility bus: a folder is opened
# with the real mouse and its only file clicked; the program acts on that file
# (first_file_click_check.py). The window is then closed through the window manager.
# Usage: first_file_click_test.sh KESTREL
source "$(dirname "$0")/xvfb_session.sh"
program=$1

start_xvfb
start_window_manager
start_accessibility_bus
touch "$WORK/work/readme.txt"
mkdir "$WORK/work/disk1" && touch "$WORK/work/disk1/data.cab"

start_program "$program"
window=$(wait_for_window "$program_pid" Kestrel)
wait_until 10 is_viewable "$window" || fail "window $window is not mapped"
timeout 90 /usr/bin/python3 -W ignore::DeprecationWarning "$(dirname "$0")/first_file_click_check.py" "$program_pid" \
  || fail "program log: $(cat "$WORK/program.log")"
wmctrl -i -c "$window"
wait_for_exit "$program_pid" 15
[ "$exit_status" -eq 0 ] || fail "the program ended with status $exit_status: $(cat "$WORK/program.log")"
echo "PASS"
