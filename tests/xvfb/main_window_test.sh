#!/usr/bin/env bash
# The real program under Xvfb and openbox: its window titled "Kestrel" is mapped; closed through the
# window manager, the program ends and leaves the window's position in ~/.config/Kestrel/Kestrel.ini;
# started again, its frame comes back where it was. Leaves a screenshot in OUTPUT_FOLDER.
# Usage: main_window_test.sh KESTREL OUTPUT_FOLDER
source "$(dirname "$0")/xvfb_session.sh"
program=$1
output=$2

start_xvfb
start_window_manager

ini="$XDG_CONFIG_HOME/Kestrel/Kestrel.ini"
keys=(MainLeft MainTop MainWidth MainHeight)

# The position of the window manager's frame around a window: "X Y".
frame_position() {
  local frame
  frame=$(xwininfo -id "$1" -children | awk '/Parent window id/ { print $4 }')
  xwininfo -id "$frame" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x, y }'
}

# run_once [SCREENSHOT]: starts the program, checks its window, closes it through the window manager;
# the frame's position goes to $frame, the settings written to the array $saved.
run_once() {
  start_program "$program"
  local window
  window=$(wait_for_window "$program_pid" Kestrel)
  wait_until 10 is_viewable "$window" || fail "window $window is not mapped"
  [ "$(windows_of "$program_pid" Kestrel | wc -l)" -eq 1 ] || fail "more than one window titled Kestrel"
  sleep 0.5  # let the first paint finish before a screenshot is taken
  if [ -n "${1:-}" ]; then import -window root "$1" || fail "no screenshot"; fi
  frame=$(frame_position "$window")
  wmctrl -i -c "$window"
  wait_for_exit "$program_pid" 15
  [ "$exit_status" -eq 0 ] || fail "the program ended with status $exit_status: $(cat "$WORK/program.log")"
  [ -f "$ini" ] || fail "no settings file $ini"
  saved=()
  local key value
  for key in "${keys[@]}"; do
    value=$(ini_value "$ini" Settings "$key")
    [[ "$value" =~ ^-?[0-9]+(\.[0-9]+)?$ ]] || fail "$key in [Settings] is '$value'; file: $(cat "$ini")"
    saved+=("$value")
  done
  echo "frame at $frame, saved: ${saved[*]}" >&2
}

run_once "$output/xvfb_main_window.png"
awk -v w="${saved[2]}" -v h="${saved[3]}" 'BEGIN { exit !(w > 0 && h > 0) }' || fail "empty size saved: ${saved[*]}"
first_frame=$frame
run_once
# Twips round to whole pixels once: a pixel either way is no move.
awk -v a="$first_frame" -v b="$frame" 'BEGIN {
  split(a, p); split(b, q); dx = p[1] - q[1]; dy = p[2] - q[2]
  exit !(dx * dx <= 1 && dy * dy <= 1) }' || fail "the window moved between two runs: $first_frame then $frame"
echo "PASS"
