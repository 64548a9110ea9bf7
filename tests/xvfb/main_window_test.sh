#!/usr/bin/env bash
# The real program under Xvfb and openbox: its window titled "Kestrel" is mapped, with its frame at
# the position the settings give (1000 twips from the top left when there are none); closed through
# the window manager, the program ends and leaves that position and the frame's size in
# ~/.config/Kestrel/Kestrel.ini; started again, its frame comes back at the same place and size.
# Leaves a screenshot in OUTPUT_FOLDER.
# Usage: main_window_test.sh KESTREL OUTPUT_FOLDER
source "$(dirname "$0")/xvfb_session.sh"
program=$1
output=$2

start_xvfb
start_window_manager

start_and_close "$(pixels 1000)" "$(pixels 1000)" "$output/xvfb_main_window.png"
first_frame=$frame
start_and_close "$(pixels "${saved[0]}")" "$(pixels "${saved[1]}")"
[ "$frame" = "$first_frame" ] || fail "the frame changed between two runs: $first_frame then $frame"
echo "PASS"
