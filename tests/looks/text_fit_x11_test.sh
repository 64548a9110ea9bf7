#!/usr/bin/env bash
# The text-fit check on a real X server with a window manager, at the resolutions a desktop sets
# through Xft.dpi: 96, 120 and 144 dots per inch (Qt scales the windows by 1, 1.25 and 1.5).
# Usage: text_fit_x11_test.sh TEXT_FIT_TEST ARTIFACTS
source "$(dirname "$0")/../xvfb/xvfb_session.sh"
binary=$1 artifacts=$2
command -v xrdb >/dev/null || { echo "SKIP: xrdb is not installed"; exit 77; }

start_xvfb 1280x1024x24
start_window_manager
for dpi in 96 120 144; do
  echo "Xft.dpi: $dpi" | xrdb -merge
  KESTREL_ARTIFACTS=$artifacts KESTREL_LOOK=x11-dpi$dpi timeout 100 "$binary" || fail "the text-fit check fails at $dpi dpi"
  xrdb -remove
done
echo "PASS"
