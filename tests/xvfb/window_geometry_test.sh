#!/usr/bin/env bash
# The real window under Xvfb at 96 dots per inch, at scale factors of 1.25, 1.5 and 2 and on
# desktops of 120, 144 and 192 dots per inch (the same factors through Xft.dpi): every control read
# through the accessibility interface stands within a screen pixel of where its twips put it times
# the factor, inside the window, none overlapping another; the window is the factor times as big
# (within a pixel) and the etched rule below the toolbar lies on the same rows, scaled. Screenshots
# of each go to ARTIFACTS for people to look at.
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

# Arithmetic with fractions: calc EXPRESSION prints it rounded down to a whole number.
calc() { awk "BEGIN { v = $1; printf \"%d\", (v < 0 ? v - 0.999999 : v) }"; }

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
  facts=$(timeout 60 /usr/bin/python3 -W ignore::DeprecationWarning "$here/window_geometry.py" "$program_pid" "$scale") ||
    fail "at scale $scale: $facts"
  native_width=$(xwininfo -id "$window" | awk '/Width:/ {print $2}')
  native_height=$(xwininfo -id "$window" | awk '/Height:/ {print $2}')
  local shot="$artifacts/main-window-scale$scale${dpi:+-dpi$dpi}.png"
  import -window "$window" "$shot" || fail "no screenshot at scale $scale"
  # The client area's top inside the window (below the menu bar), in logical pixels.
  local client_top
  client_top=$(echo "$facts" | /usr/bin/python3 -c 'import json,sys; print(json.load(sys.stdin)["client"][1])')
  # Line1, grey, at 450 twips (30 px) and Line2, white, at 480 twips (32 px), from x = 100 px: each a
  # logical pixel high, so on one of the two screen rows where it starts.
  local x row grey white
  x=$(calc "100 * $scale")
  row=$(calc "($client_top + 30) * $scale")
  grey="$(pixel "$shot" "$x" "$row") $(pixel "$shot" "$x" $((row + 1)))"
  row=$(calc "($client_top + 32) * $scale")
  white="$(pixel "$shot" "$x" "$row") $(pixel "$shot" "$x" $((row + 1)))"
  [[ " $grey " =~ " srgb(128,128,128) "|" gray(128) " ]] || fail "at scale $scale the grey rule is $grey"
  [[ " $white " =~ " srgb(255,255,255) "|" white "|" gray(255) " ]] || fail "at scale $scale the white rule is $white"
  wmctrl -i -c "$window"
  wait_for_exit "$program_pid" 15
  [ -z "$dpi" ] || xrdb -remove
}

# within_a_pixel GOT WANT: whether two screen sizes differ by a pixel at most.
within_a_pixel() { awk -v a="$1" -v b="$2" 'BEGIN { d = a - b; exit !(d <= 1 && d >= -1) }'; }

run_at 1
width1=$native_width height1=$native_height
# Each scale by QT_SCALE_FACTOR, then the same from the desktop's resolution.
for look in "2" "2 192" "1.25" "1.25 120" "1.5" "1.5 144"; do
  read -r scale dpi <<<"$look"
  run_at "$scale" $dpi
  within_a_pixel "$native_width" "$(awk "BEGIN { print $width1 * $scale }")" &&
    within_a_pixel "$native_height" "$(awk "BEGIN { print $height1 * $scale }")" ||
    fail "at scale $scale${dpi:+ ($dpi dpi)} the window is ${native_width}x$native_height, at 1 ${width1}x$height1"
done
echo "PASS"
