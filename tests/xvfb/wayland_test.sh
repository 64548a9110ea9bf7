#!/usr/bin/env bash
# The real program on a Wayland desktop: weston's headless back end with Xwayland, as a Debian GNOME
# session has it (WAYLAND_DISPLAY and DISPLAY both set, XDG_SESSION_TYPE=wayland, Qt's Wayland
# plugin installed, with which Qt alone would choose Wayland). The program takes X11 through
# Xwayland: its window is an X window there, and SIGTERM ends it through its shut-down. (Where it
# stands is the compositor's choice: weston's X window manager places X windows itself, as a Wayland
# compositor does with every window; the place is printed.) With Wayland alone (no X display) it
# runs natively on Wayland and ends the same way.
# Usage: wayland_test.sh KESTREL
source "$(dirname "$0")/xvfb_session.sh"
program=$1
for tool in weston Xwayland; do command -v "$tool" >/dev/null || fail "$tool is not installed"; done
ls /usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1 ||
  fail "Qt's Wayland plugin is not installed (qt6-wayland)"

weston --backend=headless-backend.so --xwayland --socket=kestrel-wayland --width=1024 --height=768 \
  --idle-time=0 >"$WORK/weston.log" 2>&1 &
session_pids+=($!)
wait_until 15 test -S "$XDG_RUNTIME_DIR/kestrel-wayland" || fail "weston did not start: $(cat "$WORK/weston.log")"
wait_until 15 grep -q "xserver listening on display" "$WORK/weston.log" || fail "no Xwayland: $(cat "$WORK/weston.log")"
export WAYLAND_DISPLAY=kestrel-wayland XDG_SESSION_TYPE=wayland
DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$WORK/weston.log" | head -n 1)
export DISPLAY

# ends_through_shutdown WHAT: SIGTERM, status 0 and the window's place written.
ends_through_shutdown() {
  kill -TERM "$program_pid"
  wait_for_exit "$program_pid" 15
  [ "$exit_status" -eq 0 ] || fail "$1: SIGTERM gave status $exit_status: $(cat "$WORK/program.log")"
  [ -n "$(ini_value "$ini" Settings MainLeft)" ] || fail "$1: no place written: $(cat "$ini")"
}

# Wayland with Xwayland: an X window. It asks for the place it was left (3000 and 2250 twips: 200, 150).
printf '[Settings]\nMainLeft=3000\nMainTop=2250\nRunOnce=1\n' >"$ini"
unset QT_QPA_PLATFORM
start_program "$program"
window=$(wait_for_window "$program_pid" Kestrel)
wait_until 10 is_viewable "$window" || fail "the window is not mapped on the X display"
place() { xwininfo -id "$window" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x, y }'; }
echo "through Xwayland: weston put the window's client area at $(place); the frame asked for 200 150" >&2
ends_through_shutdown "Xwayland"

# Wayland alone: Qt's Wayland platform; the program comes up (it listens for a second copy).
rm -f "$XDG_RUNTIME_DIR/Kestrel.socket"
DISPLAY='' start_program "$program"
wait_until 15 test -S "$XDG_RUNTIME_DIR/Kestrel.socket" || fail "on Wayland alone the program did not come up: $(cat "$WORK/program.log")"
sleep 1
kill -0 "$program_pid" || fail "on Wayland alone the program ended: $(cat "$WORK/program.log")"
ends_through_shutdown "Wayland alone"
echo "PASS"
