#!/usr/bin/env bash
# The real window under Xvfb at 96 dots per inch, at a scale factor of 2 and on a desktop of 192
# dots per inch: every control read through the accessibility interface stands where the layout
# puts it, inside the window, none overlapping another; at scale 2 and at 192 dpi the window is
# twice as big and the etched rule below the toolbar lies on the same rows, doubled. Screenshots of
# each go to ARTIFACTS for people to look at.
# Usage: window_geometry_test.sh KESTREL ARTIFACTS
source "$(dirname "$0")/xvfb_session.sh"
program=$1 artifacts=$2
here=$(cd "$(dirname "$0")" && pwd)
command -v import >/dev/null || { echo "SKIP: ImageMagick's import is not installed"; exit 77; }
command -v xrdb >/dev/null || { echo "SKIP: xrdb is not installed"; exit 77; }
mkdir -p "$artifacts"

start_xvfb 2048x1536x24  # room for the window at scale 2
start_window_manager
start_accessibility_bus

# The colour of pixel X,Y of a PNG, as ImageMagick names it (srgb(128,128,128)).
pixel() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }

# run_at SCALE [DPI]: starts the program at that scale (set by QT_SCALE_FACTOR, or, with DPI, by
# the desktop's font resolution Xft.dpi), checks it and leaves its facts in $facts.
run_at() {
  local scale=$1 dpi=${2:-}
  if [ -n "$dpi" ]; then
    echo "Xft.dpi: $dpi" | xrdb -merge
    start_program "$program"
  else
    QT_SCALE_FACTOR=$scale start_program "$program"
  fi
  local window
  window=$(wait_for_window "$program_pid" Kestrel)
  wait_until 10 is_viewable "$window" || fail "the window is not mapped at scale $scale"
  # Debian's own python3: the GObject bindings of the accessibility library are installed for it.
  facts=$(timeout 60 /usr/bin/python3 -W ignore::DeprecationWarning "$here/window_geometry.py" "$program_pid") ||
    fail "at scale $scale: $facts"
  native_width=$(xwininfo -id "$window" | awk '/Width:/ {print $2}')
  native_height=$(xwininfo -id "$window" | awk '/Height:/ {print $2}')
  local shot="$artifacts/main-window-scale$scale${dpi:+-dpi$dpi}.png"
  import -window "$window" "$shot" || fail "no screenshot at scale $scale"
  # The client area's top inside the window (below the menu bar), in native pixels.
  local client_top
  client_top=$(echo "$facts" | /usr/bin/python3 -c 'import json,sys; print(json.load(sys.stdin)["client"][1])')
  client_top=$((client_top * scale))
  # Line1, grey, at 450 twips (30 px) and Line2, white, at 480 twips (32 px), from x = 100 px.
  local grey white
  grey=$(pixel "$shot" $((100 * scale)) $((client_top + 30 * scale)))
  white=$(pixel "$shot" $((100 * scale)) $((client_top + 32 * scale)))
  [ "$grey" = "srgb(128,128,128)" ] || [ "$grey" = "gray(128)" ] || fail "at scale $scale the grey rule is $grey"
  [ "$white" = "srgb(255,255,255)" ] || [ "$white" = "white" ] || [ "$white" = "gray(255)" ] ||
    fail "at scale $scale the white rule is $white"
  wmctrl -i -c "$window"
  wait_for_exit "$program_pid" 15
  [ -z "$dpi" ] || xrdb -remove
}

run_at 1
width1=$native_width height1=$native_height
run_at 2
[ "$native_width" -eq $((2 * width1)) ] || fail "at scale 2 the window is $native_width wide, at 1 $width1"
[ "$native_height" -eq $((2 * height1)) ] || fail "at scale 2 the window is $native_height high, at 1 $height1"
# A desktop set to 192 dots per inch: the same doubling, from the screen's resolution.
run_at 2 192
[ "$native_width" -eq $((2 * width1)) ] && [ "$native_height" -eq $((2 * height1)) ] ||
  fail "at 192 dpi the window is ${native_width}x$native_height, at 96 ${width1}x$height1"
echo "PASS"
