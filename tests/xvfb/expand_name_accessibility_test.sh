#!/usr/bin/env bash
# The real program under Xvfb and openbox with the desktop's accessibility bus: the Expand To
# dialog's name is emptied and then set through AT-SPI (expand_name_accessibility_check.py); the
# empty name is refused and the file is written under the name set, not the one proposed.
# Usage: expand_name_accessibility_test.sh KESTREL
source "$(dirname "$0")/xvfb_session.sh"
program=$1

start_xvfb
start_window_manager
start_accessibility_bus
printf 'not compressed: copied as it is\n' >"$WORK/work/SETUP.EX_"

start_program "$program"
window=$(wait_for_window "$program_pid" Kestrel)
wait_until 10 is_viewable "$window" || fail "window $window is not mapped"
timeout 90 /usr/bin/python3 -W ignore::DeprecationWarning "$(dirname "$0")/expand_name_accessibility_check.py" \
  "$program_pid" || fail "program log: $(cat "$WORK/program.log")"
wait_for_exit "$program_pid" 15
[ "$exit_status" -eq 0 ] || fail "the program ended with status $exit_status: $(cat "$WORK/program.log")"
[ "$(cat "$WORK/work/CHOSEN.BIN" 2>/dev/null)" = "not compressed: copied as it is" ] \
  || fail "no CHOSEN.BIN with the source's bytes; the work folder holds: $(ls "$WORK/work")"
[ ! -e "$WORK/work/SETUP.EXE" ] || fail "the proposed name SETUP.EXE was written"
echo "PASS"
