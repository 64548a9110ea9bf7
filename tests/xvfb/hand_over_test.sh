#!/usr/bin/env bash
# Starting the real program with a file, and starting it again while it runs, under Xvfb and
# openbox, as a user does from a terminal or a file manager:
# - kestrel FILE opens on FILE's folder with FILE selected: Enter shows its Properties box;
# - --version, --help and a wrong argument are answered by the new process alone;
# - a plain second start presses Enter in the window on top: it closes the About window, then opens
#   the selected file's Properties box, then answers that box (three starts, never three boxes);
#   over the Compress To and Expand To dialogs it presses Save;
# - kestrel FILE while a copy runs opens FILE there, once the box open in it is closed.
# Leaves a screenshot in OUTPUT_FOLDER.
# Usage: hand_over_test.sh KESTREL OUTPUT_FOLDER
source "$(dirname "$0")/xvfb_session.sh"
program=$1
output=$2

start_xvfb
start_window_manager
mkdir -p "$WORK/work/disk"
echo "some data" >"$WORK/work/disk/a.txt"
echo "other data" >"$WORK/work/b.txt"

is_menu() { xwininfo -id "$1" 2>/dev/null | grep -q 'Override Redirect State: yes'; }
# The first copy's visible windows, its pop-up menus left out.
windows_shown() {
  local w
  for w in $(visible_windows_of "$first_pid"); do is_menu "$w" || echo "$w"; done
}
menu_shown() {
  local w
  for w in $(visible_windows_of "$first_pid"); do is_menu "$w" && return 0; done
  return 1
}
no_menu_shown() { ! menu_shown; }
window_count() { windows_shown | wc -l; }
count_is() { [ "$(window_count)" -eq "$1" ]; }
has_window() { [ -n "$(windows_of "$first_pid" "$1")" ]; }
no_window() { ! has_window "$1"; }
# menu_item MENU_KEY ITEM_KEY: opens a menu of the main window with Alt and its access key, waits
# for it to be up, and chooses the item by its access key.
menu_item() {
  wait_until 10 is_active "$window" || fail "the window is not active"
  key "alt+$1"
  wait_until 10 menu_shown || fail "the menu of alt+$1 did not open"
  key "$2"
  wait_until 10 no_menu_shown || fail "the menu of alt+$1 did not close"
}
key() {
  sleep 0.3  # a person's pause: the window manager has passed the focus on
  xdotool key --clearmodifiers "$@"
}
# second_copy ARGUMENT...: starts another copy and waits for it to end by itself, with status 0.
second_copy() {
  start_program "$program" "$@"
  wait_for_exit "$program_pid" 20
  [ "$exit_status" -eq 0 ] || fail "the second copy ($*) ended with status $exit_status: $(cat "$WORK/program.log")"
}
# Enter in the main window opens the Properties box of the selected file, titled with its name;
# Enter answers it.
expect_properties_of() {
  key Return
  wait_until 10 has_window "$1" || fail "no Properties box for $1; windows: $(window_count)"
  key Return
  wait_until 10 no_window "$1" || fail "the Properties box for $1 did not close"
}

# A path that does not exist: a message, status 2, and no window.
status=0
err=$(cd "$WORK/work" && "$program" missing.ex_ 2>&1 >/dev/null) || status=$?
[ "$status" -eq 2 ] || fail "kestrel missing.ex_ ended with $status"
[ "$err" = "kestrel: cannot open 'missing.ex_': No such file or directory" ] || fail "kestrel missing.ex_ says '$err'"

# Fresh start with a file.
start_program "$program" "$WORK/work/disk/a.txt"
first_pid=$program_pid
window=$(wait_for_window "$first_pid" Kestrel)
wait_until 10 is_active "$window" || fail "the window is not active"
wait_until 10 is_painted "$window" || fail "the window shows nothing drawn"
import -window root "$output/xvfb_started_with_file.png" || fail "no screenshot"
expect_properties_of a.txt

# Answered by the new process alone; the running copy gets nothing.
while IFS='|' read -r args want_status want_line; do
  status=0
  out=$(cd "$WORK/work" && "$program" $args 2>&1) || status=$?
  [ "$status" -eq "$want_status" ] || fail "kestrel $args ended with $status"
  [ "$(printf '%s\n' "$out" | head -n 1)" = "$want_line" ] || fail "kestrel $args says: $out"
done <<'CASES'
--version|0|kestrel (Kestrel) 1.5
--help|0|Usage: kestrel [FILE | FOLDER]
--bogus|2|kestrel: unknown option --bogus
a.txt b.txt|2|kestrel: only one FILE or FOLDER can be opened
CASES
sleep 0.5
count_is 1 || fail "the running copy shows $(window_count) windows after the answered command lines"

# Over the About window: the first start closes it, the second opens Properties, the third
# answers that box.
menu_item h a
wait_until 10 count_is 2 || fail "the About window did not open"
second_copy
wait_until 10 count_is 1 || fail "the About window is still open after a second start"
second_copy
wait_until 10 has_window a.txt || fail "the second start did not open Properties"
count_is 2 || fail "$(window_count) windows after the second start"
second_copy
wait_until 10 no_window a.txt || fail "the third start did not answer the Properties box"
sleep 0.5
count_is 1 || fail "$(window_count) windows after the third start"

# Over the Compress To dialog: Save is pressed, and the file is compressed into the folder shown.
menu_item f p
wait_until 10 has_window "Compress To" || fail "the Compress To dialog did not open: $(visible_windows_of "$first_pid" | xargs -n1 xdotool getwindowname)"
second_copy
wait_until 10 no_window "Compress To" || fail "the Compress To dialog is still open after a second start"
wait_until 20 test -s "$WORK/work/disk/a.tx_" || fail "Save was not pressed: no a.tx_; $(ls "$WORK/work/disk")"
[ "$(head -c 4 "$WORK/work/disk/a.tx_")" = SZDD ] || fail "a.tx_ is not compressed"
count_is 1 || fail "$(window_count) windows after Save"

# A file for the running copy: it opens the file's folder and selects it, in place of a key.
second_copy "$WORK/work/b.txt"
sleep 0.5
count_is 1 || fail "the file handed over opened a window: $(window_count)"
wait_until 10 is_active "$window" || fail "the window is not active after the hand-over"
expect_properties_of b.txt
# While the About window is open the file waits: nothing moves under it, no key reaches it.
menu_item h a
wait_until 10 count_is 2 || fail "the About window did not open"
second_copy "$WORK/work/disk/a.tx_"
sleep 0.5
count_is 2 || fail "the About window closed, or a window opened, when a file was handed over"
key Escape
wait_until 10 count_is 1 || fail "the About window did not close"
expect_properties_of a.tx_

# Over the Expand To dialog, whose name box has the focus: Save is pressed, and a.tx_ is expanded
# over the changed a.txt under the name the dialog proposed.
echo "changed" >"$WORK/work/disk/a.txt"
menu_item f e
wait_until 10 has_window "Expand To" || fail "the Expand To dialog did not open"
second_copy
wait_until 10 no_window "Expand To" || fail "the Expand To dialog is still open after a second start"
wait_until 10 sh -c "[ \"\$(cat '$WORK/work/disk/a.txt')\" = 'some data' ]" || fail "Save was not pressed: a.txt holds $(cat "$WORK/work/disk/a.txt")"
count_is 1 || fail "$(window_count) windows after Save"

wmctrl -i -c "$window"
wait_for_exit "$first_pid" 15
[ "$exit_status" -eq 0 ] || fail "the first copy ended with status $exit_status"
echo "PASS"
