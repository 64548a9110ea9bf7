#!/usr/bin/env bash
# The real program's tray icon in a real StatusNotifierItem host (XFCE's panel with its status tray
# plugin) on a private session bus, under Xvfb with openbox: the item registers with the tip
# "Kestrel"; a click on the icon in the panel hides the window; the next click shows it again (the
# host sends only "activate", so a click shows a hidden window); a double click on a shown window
# leaves it shown; a right click opens the two-item menu (the program hands the host its menu, which
# the host shows itself), whose Show Kestrel shows the hidden window; a middle click shows it too;
# SIGTERM ends the program through its shut-down: the item gone from the host, status 0.
# Usage: sni_tray_test.sh KESTREL
source "$(dirname "$0")/xvfb_session.sh"
program=$1

start_xvfb
start_window_manager
start_accessibility_bus
start_sni_tray_host

start_program "$program"
window=$(wait_for_window "$program_pid" Kestrel)
wait_until 10 is_viewable "$window" || fail "the main window is not mapped"
has_item() { [ -n "$(sni_items)" ]; }
wait_until 15 has_item || fail "no item registered with the host; program log: $(cat "$WORK/program.log")"
[ "$(sni_items | wc -l)" -eq 1 ] || fail "more than one item: $(sni_items)"
item=$(sni_items)
property() {  # property NAME: the item's property as dbus-send prints it
  dbus-send --session --print-reply --dest="${item%%/*}" "/${item#*/}" org.freedesktop.DBus.Properties.Get \
    string:org.kde.StatusNotifierItem "string:$1"
}
property ToolTip | grep -qx ' *string "Kestrel"' || fail "the tip is not Kestrel: $(property ToolTip)"

# The icon in the panel: the status tray plugin's window, at the panel's left end.
plugin=""
for id in $(xdotool search --name '^wrapper-2.0$' 2>/dev/null); do
  [ "$(width_of "$id")" -gt 10 ] 2>/dev/null && plugin=$id
done
[ -n "$plugin" ] || fail "the panel shows no status tray"
click_icon() {  # click_icon BUTTON [CLICKS]
  sleep 0.6  # a person's pause: a click within the double-click time of the last would pair with it
  xdotool mousemove --window "$plugin" 11 15 click --repeat "${2:-1}" --delay 80 "$1"
}

click_icon 1
wait_until 10 not_viewable "$window" || fail "a click on the icon did not hide the window"
click_icon 1
wait_until 10 is_viewable "$window" || fail "a click on the icon did not show the hidden window"
click_icon 1 2
sleep 1
is_viewable "$window" || fail "a double click on the icon left the window hidden"

# The menu the host shows is the one the program hands it (com.canonical.dbusmenu at /MenuBar).
labels=$(dbus-send --session --print-reply --dest="${item%%/*}" /MenuBar com.canonical.dbusmenu.GetLayout \
  int32:0 int32:-1 array:string:label | sed -n 's/^ *variant *string "\(.*\)"$/\1/p' | grep -vx submenu | paste -sd,)
[ "$labels" = "Hide Kestrel,Show Kestrel" ] || fail "the icon's menu holds: $labels"
plugin_pid=$(pgrep -P "$sni_host_pid" -f wrapper-2.0 | head -n 1)
[ -n "$plugin_pid" ] || fail "no status tray plugin process under the panel"
host_windows() { xdotool search --onlyvisible --pid "$plugin_pid" 2>/dev/null | wc -l; }
click_icon 1
wait_until 10 not_viewable "$window" || fail "a click on the icon did not hide the window again"
before=$(host_windows)
click_icon 3
menu_opened() { [ "$(host_windows)" -gt "$before" ]; }
wait_until 10 menu_opened ||
  fail "a right click on the icon opened no menu"
sleep 0.3
xdotool key Down Down Return
wait_until 10 is_viewable "$window" || fail "Show Kestrel in the icon's menu did not show the window"

click_icon 1
wait_until 10 not_viewable "$window" || fail "a click on the icon did not hide the window once more"
click_icon 2
wait_until 10 is_viewable "$window" || fail "a middle click on the icon did not show the window"

kill -TERM "$program_pid"
wait_for_exit "$program_pid" 15
[ "$exit_status" -eq 0 ] || fail "SIGTERM: exit status $exit_status"
[ -n "$(ini_value "$ini" Settings MainLeft)" ] || fail "SIGTERM: no window place written: $(cat "$ini")"
kill -0 "$sni_host_pid" || fail "the host ended"
wait_until 5 sh -c '! dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher string:RegisteredStatusNotifierItems | grep -q "string \":"' ||
  fail "the item stayed registered: $(sni_items)"
echo "PASS"
