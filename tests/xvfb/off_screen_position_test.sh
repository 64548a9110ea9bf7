#!/usr/bin/env bash
# A remembered place off every screen (a second monitor since unplugged) opens the real window on
# the screen, against its nearest edge, under Xvfb and openbox; closing it remembers where it is now.
# A place on the screen is kept as it was.
# Usage: off_screen_position_test.sh KESTREL
source "$(dirname "$0")/xvfb_session.sh"
program=$1

start_xvfb 1024x768x24
start_window_manager

# Left 30000 twips is 2000 pixels: past the right edge of the 1024-pixel screen; top -1500 twips
# is 100 pixels above it.
printf '[Settings]\nMainLeft=30000\nMainTop=-1500\nSysTray=0\nRunOnce=1\n' >"$ini"
start_program "$program"
window=$(wait_for_window "$program_pid" Kestrel)
wait_until 10 is_viewable "$window" || fail "the window is not mapped"
# Placed before the window manager has framed it, the window is moved by its own size: the frame's
# border may stand out by its width (a pixel or two).
on_right_edge() {
  read -r x y w h <<<"$(frame_geometry "$window")"
  [ "$((x + w))" -ge 1024 ] && [ "$((x + w))" -le 1028 ] && [ "$y" -eq 0 ]
}
wait_until 10 on_right_edge || fail "the frame is at $(frame_geometry "$window"), not against the right and top edges"
read -r x y w h <<<"$(frame_geometry "$window")"
wmctrl -i -c "$window"
wait_for_exit "$program_pid" 15
[ "$(ini_value "$ini" Settings MainLeft)" = "$((x * 15))" ] || fail "MainLeft saved as $(ini_value "$ini" Settings MainLeft), the frame was at $x"
[ "$(ini_value "$ini" Settings MainTop)" = "0" ] || fail "MainTop saved as $(ini_value "$ini" Settings MainTop)"

# Two thirds of the window off the left edge: still within reach, kept.
printf '[Settings]\nMainLeft=%s\nMainTop=1500\nSysTray=0\nRunOnce=1\n' "$(( -(w * 2 / 3) * 15 ))" >"$ini"
start_program "$program"
window=$(wait_for_window "$program_pid" Kestrel)
wait_until 10 frame_at "$window" "$(( -(w * 2 / 3) ))" 100 || fail "the frame is at $(frame_geometry "$window"), not kept at $(( -(w * 2 / 3) )) 100"
wmctrl -i -c "$window"
wait_for_exit "$program_pid" 15
echo "PASS"
