#!/usr/bin/env bash
# The real program's tray icon in a real tray host (trayer, XEmbed) under Xvfb with openbox, while a
# modal window of the program is open: the About window, a message box (a file's Properties) and the
# "Compress To" dialog. With each open, a click on the icon hides the main window and a double click
# shows it again. A box cannot be minimised; the About window minimised through the window manager
# comes back, answerable, when the window is shown from the tray. Openbox refuses to minimise the
# main window, which has no minimise button; then under xfwm4, which lets a program or a taskbar
# minimise it, the main window minimised: a double click on the icon, and Show Kestrel in the icon's
# menu, each bring it back restored.
# Usage: tray_during_box_test.sh KESTREL
source "$(dirname "$0")/xvfb_session.sh"
program=$1
here=$(cd "$(dirname "$0")" && pwd)

start_xvfb
start_window_manager
start_tray_host
start_accessibility_bus
seq 1 100 >"$WORK/work/README.TXT"

start_program "$program"
wait_for_window "$program_pid" Kestrel >/dev/null
wait_until 10 main_window_of "$program_pid" >/dev/null || fail "the main window did not appear"
window=$(main_window_of "$program_pid")
wait_until 10 is_viewable "$window" || fail "the main window is not mapped"
wait_until 15 tray_icon_of "$program_pid" "$window" >/dev/null || fail "no tray icon appeared"
icon=$(tray_icon_of "$program_pid" "$window")

keys() {  # keys KEY...: typed into the main window, with a person's pause after each
  local key
  timeout 5 xdotool windowactivate --sync "$window" 2>/dev/null || true
  for key in "$@"; do
    xdotool key "$key"  # to the focus, which a menu opened by one key takes
    sleep 0.5
  done
}
# The open box: the program's one other visible window larger than an icon.
box_window() {
  local id
  for id in $(visible_windows_of "$program_pid"); do
    [ "$id" != "$window" ] && [ "$id" != "$icon" ] && [ "$(width_of "$id")" -gt 64 ] 2>/dev/null && { echo "$id"; return 0; }
  done
  return 1
}

# with_box TITLE: the box TITLE (for the messages) is open; the icon hides and shows the main window.
with_box() {
  local box
  wait_until 10 box_window >/dev/null || fail "'$1' did not open"
  box=$(box_window)
  [ "$(xdotool getwindowname "$box")" = "$1" ] || fail "the box is titled '$(xdotool getwindowname "$box")', not '$1'"
  wait_until 10 is_viewable "$box" || fail "'$1' is not mapped"
  click_tray_icon "$icon" 1
  wait_until 10 not_viewable "$window" || fail "with '$1' open, a click on the icon did not hide the window"
  click_tray_icon "$icon" 1 2
  wait_until 10 is_viewable "$window" || fail "with '$1' open, a double click on the icon did not show the window"
  wait_until 5 is_viewable "$box" || fail "'$1' went away"
  timeout 5 xdotool windowactivate --sync "$box" 2>/dev/null || true
  xdotool key Escape
  wait_until 10 not_viewable "$box" || wmctrl -i -c "$box" 2>/dev/null || true
  wait_until 10 eval '! box_window >/dev/null' || fail "'$1' did not close"
  echo "with '$1' open: hidden and shown from the tray"
}

# show_from_tray WAY: the window shown from the tray, by a "double click" on the icon or by "Show
# Kestrel" in its menu.
show_from_tray() {
  if [ "$1" = "double click" ]; then
    click_tray_icon "$icon" 1 2
  else
    click_tray_icon "$icon" 3
    sleep 0.5
    xdotool key Down Down Return
  fi
}

keys alt+h a
with_box Kestrel  # the About window, titled by the program

timeout 60 /usr/bin/python3 -W ignore::DeprecationWarning "$here/select_file_row.py" "$program_pid" README.TXT ||
  fail "README.TXT could not be selected"
keys Return
with_box README.TXT

# A box offers no minimise button: asked to minimise it (as that button would), openbox leaves it
# on screen, over the main window, with its close button, and Enter answers it.
keys Return
wait_until 10 box_window >/dev/null || fail "README.TXT's Properties did not open"
box=$(box_window)
wait_until 10 is_viewable "$box" || fail "README.TXT's Properties is not mapped"
actions=$(xprop -id "$box" _NET_WM_ALLOWED_ACTIONS)
! echo "$actions" | grep -q _NET_WM_ACTION_MINIMIZE || fail "the box can be minimised: $actions"
echo "$actions" | grep -q _NET_WM_ACTION_CLOSE || fail "the box cannot be closed: $actions"
xprop -id "$box" _NET_WM_STATE | grep -q _NET_WM_STATE_MODAL || fail "the box is not modal: $(xprop -id "$box" _NET_WM_STATE)"
xdotool windowminimize "$box"
sleep 1  # the window manager's turn
is_viewable "$box" || fail "the box was minimised"
[ "$(xdotool getactivewindow)" = "$box" ] || fail "the box lost the keyboard"
xdotool key Return
wait_until 10 eval '! box_window >/dev/null' || fail "Enter did not answer README.TXT's Properties"
echo "README.TXT's Properties: not minimised, answered by Enter"

# A modal window minimised through the window manager (the About window, which has no buttons of its
# own to refuse it): showing the main window from the tray, by a double click and by Show Kestrel,
# brings it back with the keyboard, and Enter answers it.
for way in "double click" "Show Kestrel"; do
  keys alt+h a
  wait_until 10 box_window >/dev/null || fail "the About window did not open"
  box=$(box_window)
  wait_until 10 is_viewable "$box" || fail "the About window is not mapped"
  xdotool windowminimize "$box"
  wait_until 10 not_viewable "$box" || fail "the About window did not minimise"
  show_from_tray "$way"
  wait_until 10 is_viewable "$box" || fail "the $way on the tray icon did not bring the minimised About window back"
  wait_until 10 is_viewable "$window" || fail "the $way on the tray icon did not show the main window"
  wait_until 10 is_active "$box" || fail "the About window brought back by the $way does not have the keyboard"
  xdotool key Return
  wait_until 10 eval '! box_window >/dev/null' || fail "Enter did not answer the About window brought back by the $way"
  echo "the About window minimised, brought back by the $way and answered"
done

keys alt+f p
with_box "Compress To"

xdotool windowminimize "$window"
sleep 0.5
is_viewable "$window" || fail "openbox minimised the main window, which has no minimise button"
echo "openbox does not minimise the main window"

# Minimised under xfwm4, brought back from the tray: by a double click, by Show Kestrel.
start_xfwm4 --replace
wait_until 10 is_viewable "$window" || fail "the main window is not mapped under xfwm4"
for way in "double click" "Show Kestrel"; do
  xdotool windowminimize "$window"
  wait_until 10 not_viewable "$window" || fail "the window did not minimise under xfwm4"
  show_from_tray "$way"
  wait_until 10 is_viewable "$window" || fail "the $way on the tray icon did not bring the minimised window back"
  echo "minimised, restored by the $way"
done

wmctrl -i -c "$window"
wait_for_exit "$program_pid" 15
[ "$exit_status" -eq 0 ] || fail "the program ended with status $exit_status"
echo "PASS"
