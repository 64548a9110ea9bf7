#!/usr/bin/env bash
# The main window, both Save In dialogs and the About window of the real program under two window
# managers, openbox and xfwm4: what each window asks for (_MOTIF_WM_HINTS: no minimise, maximise or
# resize function; the dialogs of the toolbar type, and under openbox, which draws those buttons on
# any normal window, the main window too), what the window manager then allows
# (_NET_WM_ALLOWED_ACTIONS, where it says: no minimise or maximise) and, under openbox, which buttons
# its frame really maps. The About window has no title bar and draws its own border. Screenshots of
# each go to ARTIFACTS/frames.
# Usage: window_frame_test.sh KESTREL ARTIFACTS
source "$(dirname "$0")/xvfb_session.sh"
program=$1 artifacts=$2/frames
here=$(cd "$(dirname "$0")" && pwd)
command -v xfwm4 >/dev/null || { echo "SKIP: xfwm4 is not installed"; exit 77; }
command -v import >/dev/null || { echo "SKIP: ImageMagick's import is not installed"; exit 77; }
mkdir -p "$artifacts"

start_xvfb 1024x768x24
start_accessibility_bus
touch "$WORK/work/SETUP.EX_" "$WORK/work/README.TXT"

# The Motif hints of a window: "FLAGS FUNCTIONS DECORATIONS".
motif_hints() { xprop -id "$1" _MOTIF_WM_HINTS | sed -n 's/.*= //p' | tr -d ',' | awk '{print $1, $2, $3}'; }
allowed() { xprop -id "$1" _NET_WM_ALLOWED_ACTIONS 2>/dev/null; }
window_type() { xprop -id "$1" _NET_WM_WINDOW_TYPE | sed -n 's/.*= //p'; }

# The buttons openbox maps on a window's title bar: its frame's mapped square children (the window
# icon is one of them, a little larger than the buttons), smaller than 30 pixels.
openbox_buttons() {
  local frame w
  frame=$(xwininfo -children -id "$1" | awk '/Parent window id/ {print $4}')
  for w in $(xwininfo -tree -id "$frame" | awk '$1 ~ /^0x/ {print $1}'); do
    xwininfo -id "$w" | awk '/Map State/ {m = $3} /Width:/ {w = $2} /Height:/ {h = $2}
      END { if (m == "IsViewable" && w == h && w < 30) print "button" }'
  done | wc -l
}

# check_frame WINDOW WHAT: asks for no minimise, maximise or resize function; under openbox, its
# frame shows the icon and the close button only.
check_frame() {
  local hints functions
  hints=$(motif_hints "$1")
  [ -n "$hints" ] || fail "$2 has no _MOTIF_WM_HINTS"
  functions=$(echo "$hints" | awk '{print $2}')
  [ $((functions & 0x1a)) -eq 0 ] || fail "$2 asks for the functions $functions (hints $hints)"
  if allowed "$1" | grep -q '= '; then
    ! allowed "$1" | grep -qE '_NET_WM_ACTION_MAXIMIZE|_NET_WM_ACTION_RESIZE' ||
      fail "$2 can be maximised or resized under $wm: $(allowed "$1")"
    ! allowed "$1" | grep -q _NET_WM_ACTION_MINIMIZE || fail "$2 can be minimised under $wm: $(allowed "$1")"
  fi
  if [ "$wm" = openbox ]; then
    [ "$(openbox_buttons "$1")" -eq 2 ] || fail "openbox draws $(openbox_buttons "$1") buttons on $2 (the icon and close expected)"
  fi
}

for wm in openbox xfwm4; do
  if [ "$wm" = openbox ]; then
    start_window_manager
  else
    start_xfwm4
  fi
  start_program "$program"
  main=$(wait_for_window "$program_pid" Kestrel)
  wait_until 10 is_viewable "$main" || fail "the main window is not mapped under $wm"
  wait_until 10 is_painted "$main" || fail "the main window shows nothing under $wm"
  sleep 0.5
  check_frame "$main" "the main window"
  import -window root "$artifacts/main-$wm.png"
  # Under openbox a toolbar (the only type it draws without those buttons), then normal for the rest;
  # elsewhere normal, as taskbars that list no toolbar need.
  expected_type=_NET_WM_WINDOW_TYPE_NORMAL
  [ "$wm" = openbox ] && expected_type="_NET_WM_WINDOW_TYPE_TOOLBAR, _NET_WM_WINDOW_TYPE_NORMAL"
  [ "$(window_type "$main")" = "$expected_type" ] || fail "the main window's type under $wm is $(window_type "$main")"

  for dialog in "Compress:Compress To" "Expand:Expand To"; do
    button=${dialog%%:*} title=${dialog#*:}
    timeout 60 /usr/bin/python3 -W ignore::DeprecationWarning "$here/open_window.py" "$program_pid" SETUP.EX_ "$button" "$title" ||
      fail "the $title dialog did not open under $wm"
    window=$(wait_for_window "$program_pid" "$title")
    wait_until 10 is_viewable "$window" || fail "$title is not mapped under $wm"
    sleep 0.5
    check_frame "$window" "$title"
    window_type "$window" | grep -q '^_NET_WM_WINDOW_TYPE_TOOLBAR' || fail "$title's type is $(window_type "$window")"
    import -window root "$artifacts/${button,,}-to-$wm.png"
    wmctrl -i -c "$window"
    wait_until 10 not_viewable "$window" || fail "the close box did not close $title under $wm"
  done

  timeout 60 /usr/bin/python3 -W ignore::DeprecationWarning "$here/open_window.py" "$program_pid" --menu Help "About Kestrel" ||
    fail "Help, About Kestrel could not be chosen under $wm"
  about=""
  find_about() {
    local w
    for w in $(xdotool search --onlyvisible --class Kestrel 2>/dev/null); do
      [ "$w" != "$main" ] && [ "$(width_of "$w")" -gt 200 ] &&
        { about=$w; return 0; }
    done
    return 1
  }
  wait_until 10 find_about || fail "the About window did not open under $wm"
  sleep 0.5
  hints=$(motif_hints "$about")
  [ "$(echo "$hints" | awk '{print $3}')" = "0x0" ] || fail "the About window asks for decorations: $hints"
  import -window root "$artifacts/about-$wm.png"
  xdotool key Escape
  wait_until 10 not_viewable "$about" || fail "Esc did not close the About window under $wm"

  wmctrl -i -c "$main"
  wait_for_exit "$program_pid" 15
  if [ "$wm" = openbox ]; then
    openbox --exit 2>/dev/null || true
    wait_until 10 sh -c '! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' || true
    sleep 0.5
  fi
done
echo "PASS"
