#!/usr/bin/env bash
# The installed program as a new user meets it: `cmake --install` into a temporary prefix that is
# read-only to everyone, then, as an ordinary user (nobody when run as root), under Xvfb with openbox,
# a tray host and the accessibility bus, through PREFIX/bin/kestrel: the window opens where the
# settings say; Expand of a compressed file through "Expand To" gives the original back; Compress
# through "Compress To" writes a file that 7-Zip expands back to the original; F1 opens the help
# from the read-only program folder; the tray icon hides and shows the window; a second start hands
# over to the first and ends; closed and started again, the window reopens at the same place.
# Afterwards the prefix is unchanged.
# Usage: installed_program_test.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [ -z "${KESTREL_INSTALLED_PREFIX:-}" ]; then
  # As the caller: install, run the rest as the user, check the prefix.
  source "$here/../install/installed_copy.sh"
  build=$1
  command -v 7zz >/dev/null || { echo "SKIP: 7zz is not installed" >&2; exit 77; }
  for tool in Xvfb openbox trayer xdotool xwininfo wmctrl dbus-daemon dbus-send setpriv; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed" >&2; exit 77; }
  done
  [ -x /usr/libexec/at-spi-bus-launcher ] || { echo "SKIP: at-spi2-core is not installed" >&2; exit 77; }
  /usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
    { echo "SKIP: the AT-SPI Python bindings are not installed" >&2; exit 77; }
  WORK=$(mktemp -d /tmp/kestrel-installed-XXXXXX)
  trap 'chmod -R u+w "$WORK" 2>/dev/null; rm -rf "$WORK"' EXIT
  chmod 755 "$WORK"
  pick_user
  install_copy "$build"
  before=$(prefix_listing)
  status=0
  # The user runs a copy of these scripts: the checkout may lie in a folder only its owner can enter.
  cp -r "$here" "$WORK/scripts"
  chmod -R a+rX "$WORK/scripts"
  as_user env KESTREL_INSTALLED_PREFIX="$PREFIX" bash "$WORK/scripts/$(basename "$0")" "$@" || status=$?
  [ "$(prefix_listing)" = "$before" ] || fail "the prefix changed: $(diff <(echo "$before") <(prefix_listing))"
  exit "$status"
fi

# As the user, in a session of its own.
source "$here/xvfb_session.sh"
bin=$KESTREL_INSTALLED_PREFIX/bin
program=$bin/kestrel
export PATH="$bin:/usr/bin:/bin"

start_xvfb
start_window_manager
start_tray_host
start_accessibility_bus

# A compressed file made with the installed tool; the original is kept apart to compare.
head -c 200000 /dev/urandom >"$WORK/SETUP.EXE"
seq 1 30000 >>"$WORK/SETUP.EXE"
kestrel-compress -r "$WORK/SETUP.EXE" "$WORK/work" || fail "kestrel-compress failed"
seq 1 40000 >"$WORK/work/README.TXT"

# Where the window was left last time: 3000 and 2250 twips are 200 and 150 pixels.
mkdir -p "$(dirname "$ini")"
printf '[Settings]\nMainLeft=3000\nMainTop=2250\nRunOnce=1\n' >"$ini"

start_program "$program"
first_pid=$program_pid
wait_for_window "$first_pid" Kestrel >/dev/null
wait_until 10 main_window_of "$first_pid" >/dev/null || fail "the main window did not appear"
window=$(main_window_of "$first_pid")
wait_until 10 is_viewable "$window" || fail "the main window is not mapped"
wait_until 10 frame_at "$window" 200 150 || fail "the frame is at $(frame_geometry "$window"), not at the saved 200 150"

# file_command NAME BUTTON DIALOG STATUS [PROPOSED]: gives the command through the window.
file_command() {
  timeout 60 /usr/bin/python3 -W ignore::DeprecationWarning "$here/installed_file_command.py" "$first_pid" "$@" ||
    fail "$2 of $1 through the window failed; program log: $(cat "$WORK/program.log")"
}
file_command SETUP.EX_ Expand "Expand To" "Expansion Completed" SETUP.EXE
selected_file=SETUP.EX_
wait_until 10 test -f "$WORK/work/SETUP.EXE" || fail "no SETUP.EXE after Expand: $(ls "$WORK/work")"
cmp "$WORK/SETUP.EXE" "$WORK/work/SETUP.EXE" || fail "the expanded SETUP.EXE differs from the original"

# The script runs detached and deletes itself when it is done.
file_command README.TXT Compress "Compress To" "Compression Completed"
selected_file=README.TXT
script_gone() { [ -f "$WORK/work/README.TX_" ] && ! ls "$XDG_STATE_HOME"/Kestrel/_tempcom.bat >/dev/null 2>&1; }
wait_until 20 script_gone || fail "no README.TX_ after Compress, or its script stayed: $(ls -R "$WORK/work" "$XDG_STATE_HOME")"
7zz e -so "$WORK/work/README.TX_" >"$WORK/README.7z.TXT" 2>"$WORK/7zz.log" || fail "7zz cannot read README.TX_: $(cat "$WORK/7zz.log")"
cmp "$WORK/work/README.TXT" "$WORK/README.7z.TXT" || fail "7zz expands README.TX_ to something else"
[ ! -e "$XDG_STATE_HOME/Kestrel/error.log" ] || fail "the compression logged: $(cat "$XDG_STATE_HOME/Kestrel/error.log")"

# The help opens from the read-only program folder through the user's own copy of it.
timeout 5 xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool key --window "$window" F1
help=$(wait_for_window "$first_pid" "Help - Kestrel")
wait_until 10 is_viewable "$help" || fail "F1 did not show the help window"
ls "$XDG_CACHE_HOME"/Kestrel/help/*/kestrel.qhc >/dev/null 2>&1 || fail "no copy of the help in the user's cache"
wmctrl -i -c "$help"
wait_until 10 not_viewable "$help" || fail "the help window did not close"

# The tray icon hides and shows the window.
wait_until 15 tray_icon_of "$first_pid" "$window" >/dev/null || fail "no tray icon appeared"
icon=$(tray_icon_of "$first_pid" "$window")
click_tray_icon "$icon" 1
wait_until 10 not_viewable "$window" || fail "a click on the tray icon did not hide the window"
click_tray_icon "$icon" 1 2
wait_until 10 is_viewable "$window" || fail "a double click on the tray icon did not show the window"

# Hidden again, a second start hands over to the running copy, which shows its window, and ends.
click_tray_icon "$icon" 1
wait_until 10 not_viewable "$window" || fail "a click on the tray icon did not hide the window again"
start_program "$program"
wait_for_exit "$program_pid" 20
[ "$exit_status" -eq 0 ] || fail "the second start ended with status $exit_status"
kill -0 "$first_pid" 2>/dev/null || fail "the first copy ended"
wait_until 10 is_viewable "$window" || fail "the second start did not bring the window back"
# Its Enter lands on the file list, where Enter shows the selected file's Properties box; closed.
properties_box() {
  local id
  for id in $(visible_windows_of "$first_pid"); do
    [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$selected_file" ] && echo "$id" && return 0
  done
  return 0
}
has_properties_box() { [ -n "$(properties_box)" ]; }
wait_until 10 has_properties_box || fail "the hand-over's Enter did not open the Properties of $selected_file"
wmctrl -i -c "$(properties_box)"
wait_until 10 eval '! has_properties_box' || fail "the Properties box did not close"

# Closed and started again, the window reopens at the same place.
wmctrl -i -c "$window"
wait_for_exit "$first_pid" 15
[ "$exit_status" -eq 0 ] || fail "the program ended with status $exit_status: $(cat "$WORK/program.log")"
start_program "$program"
wait_for_window "$program_pid" Kestrel >/dev/null
wait_until 10 main_window_of "$program_pid" >/dev/null || fail "the main window did not reappear"
window=$(main_window_of "$program_pid")
wait_until 10 frame_at "$window" 200 150 || fail "started again, the frame is at $(frame_geometry "$window"), not 200 150"
wmctrl -i -c "$window"
wait_for_exit "$program_pid" 15
[ "$exit_status" -eq 0 ] || fail "the program ended with status $exit_status the second time"
echo "PASS"
