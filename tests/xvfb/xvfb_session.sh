# Shared by the Xvfb tests (sourced): a private X server and window manager, a private HOME and XDG
# folders, and waits that always end. Everything started here is stopped when the script exits.
set -euo pipefail

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Milliseconds since the epoch.
now_ms() { date +%s%3N; }

# wait_until SECONDS COMMAND...: runs COMMAND every 50 ms until it succeeds; fails after SECONDS.
wait_until() {
  local deadline=$(($(now_ms) + $1 * 1000))
  shift
  until "$@"; do
    [ "$(now_ms)" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

session_pids=()
WORK=$(mktemp -d /tmp/kestrel-xvfb-XXXXXX)
end_session() {
  local pid
  for pid in "${session_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${session_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$WORK"
}
trap end_session EXIT

export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK/run"
export XDG_STATE_HOME="$WORK/state" XDG_DATA_HOME="$WORK/data" XDG_CACHE_HOME="$WORK/cache"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_STATE_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$WORK/work"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
# Not the first run: the help window that the first start opens would be one window more. A test
# of the first run removes this file.
mkdir -p "$XDG_CONFIG_HOME/Kestrel"
printf '[Settings]\nRunOnce=1\n' >"$XDG_CONFIG_HOME/Kestrel/Kestrel.ini"
export QT_QPA_PLATFORM=xcb
unset SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS

# start_xvfb [WxHxDEPTH]: starts Xvfb (1024x768x24 unless given) on a display it picks itself and
# exports DISPLAY.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "${1:-1024x768x24}" -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
  session_pids+=($!)
  wait_until 15 test -s "$WORK/display" || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
  DISPLAY=":$(head -n 1 "$WORK/display")"
  export DISPLAY
}

# Starts openbox and waits until it has finished starting, when it runs its start-up command. (It
# names itself on the screen earlier; a window mapped before it has finished starting may never be
# managed, and so never shown.) An openbox that ends at once (it can lose a race with the new
# server) is started again.
start_window_manager() {
  local try
  for try in 1 2 3; do
    openbox --sm-disable --startup "touch $WORK/openbox-ready-$try" >>"$WORK/openbox.log" 2>&1 &
    local pid=$!
    session_pids+=("$pid")
    wait_until 15 test -e "$WORK/openbox-ready-$try" && return 0
    kill "$pid" 2>/dev/null || true  # it may have ended already
  done
  fail "openbox did not start: $(cat "$WORK/openbox.log")"
}

# The name the running window manager gives itself (_NET_WM_NAME of its check window), or nothing.
window_manager_name() {
  local check
  check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | awk '/window id/ {print $NF}')
  [ -n "$check" ] && xprop -id "$check" _NET_WM_NAME 2>/dev/null | sed -n 's/.*= "\(.*\)"/\1/p'
}

# start_xfwm4 [--replace]: starts xfwm4, a window manager that lets a program or a taskbar minimise
# any window (openbox refuses windows without a minimise button), in place of the running one with
# --replace, and waits until it has taken the screen. It needs a session bus: one is started unless
# there is one.
start_xfwm4() {
  command -v xfwm4 >/dev/null || fail "xfwm4 is not installed"
  [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || start_accessibility_bus
  xfwm4 --compositor=off --sm-client-disable "$@" >>"$WORK/xfwm4.log" 2>&1 &
  session_pids+=("$!")
  wait_until 15 eval '[ "$(window_manager_name)" = Xfwm4 ]' || fail "xfwm4 did not start: $(cat "$WORK/xfwm4.log")"
  sleep 1  # it names itself before it manages windows
}

# start_program PROGRAM [ARGUMENT...]: starts it in the work folder; its pid goes to $program_pid.
start_program() {
  (cd "$WORK/work" && exec "$@") >>"$WORK/program.log" 2>&1 &
  program_pid=$!
  session_pids+=("$program_pid")
}

# The ids of the visible windows of a process titled exactly TITLE (one per line).
# (xdotool's --name also matches the window class, "Kestrel" for every window of the program, so
# each title is compared again.)
windows_of() {
  local w found=""
  for w in $(xdotool search --onlyvisible --pid "$1" --name "^$2\$" 2>/dev/null); do
    [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$2" ] && found+="$w"$'\n'
  done
  printf '%s' "$found"  # at once: a reader that stops after one line must not cut a second write
}
visible_windows_of() { xdotool search --onlyvisible --pid "$1" 2>/dev/null || true; }

# wait_for_window PID TITLE: waits for its window and prints the id.
wait_for_window() {
  local id=""
  local deadline=$(($(now_ms) + 15000))
  while [ -z "$id" ]; do
    [ "$(now_ms)" -lt "$deadline" ] || fail "no window titled '$2' appeared; program log: $(cat "$WORK/program.log")"
    kill -0 "$1" 2>/dev/null || fail "the program ended before showing '$2': $(cat "$WORK/program.log")"
    id=$(windows_of "$1" "$2" | head -n 1)
    [ -n "$id" ] || sleep 0.05
  done
  echo "$id"
}

is_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }

# Starts a system tray host (trayer) in the top right corner; its pid goes to $trayer_pid.
start_tray_host() {
  command -v trayer >/dev/null || fail "trayer is not installed"
  trayer --edge top --align right --widthtype pixel --width 64 --heighttype pixel --height 32 \
    --SetDockType true >>"$WORK/trayer.log" 2>&1 &
  trayer_pid=$!
  session_pids+=("$trayer_pid")
  wait_until 15 sh -c 'xdotool search --class trayer >/dev/null 2>&1' || fail "trayer did not start"
}

# main_window_of PID: the program's window titled Kestrel that is larger than a tray icon.
width_of() { xwininfo -id "$1" 2>/dev/null | awk '/Width:/ {print $2}'; }
main_window_of() {
  local id
  for id in $(windows_of "$1" Kestrel); do
    [ "$(width_of "$id")" -gt 64 ] 2>/dev/null && { echo "$id"; return 0; }
  done
  return 1
}

# tray_icon_of PID MAIN_WINDOW: the program's small window titled Kestrel that the tray has embedded.
tray_icon_of() {
  local id
  for id in $(windows_of "$1" Kestrel); do
    [ "$id" != "$2" ] || continue
    [ "$(width_of "$id")" -le 64 ] 2>/dev/null && { echo "$id"; return 0; }
  done
  return 1
}

# click_tray_icon ICON BUTTON [CLICKS]: clicks the icon after a pause as a person makes between
# actions: a press within the double-click time of the one before would pair with it.
click_tray_icon() {
  sleep 0.6
  xdotool mousemove --window "$1" 8 8 click --repeat "${3:-1}" --delay 60 "$2"
}
not_viewable() { ! is_viewable "$1"; }

# The window manager's frame around a window: "X Y WIDTH HEIGHT".
frame_geometry() {
  local frame
  frame=$(xwininfo -id "$1" -children | awk '/Parent window id/ { print $4 }')
  xwininfo -id "$frame" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x, y, w, h }'
}

# Whether a window shows what the program drew: more than a few colours (an undrawn one has one).
is_painted() { [ "$(import -window "$1" png:- 2>/dev/null | identify -format '%k' png:- 2>/dev/null)" -gt 8 ] 2>/dev/null; }
has_ended() { ! kill -0 "$1" 2>/dev/null; }

# wait_for_exit PID SECONDS: waits for the process to end; its exit status goes to $exit_status.
wait_for_exit() {
  wait_until "$2" has_ended "$1" || fail "process $1 did not end within $2 s"
  exit_status=0
  wait "$1" || exit_status=$?
}

# The main window's start and end, for the tests of its place and size.
ini="$XDG_CONFIG_HOME/Kestrel/Kestrel.ini"
keys=(MainLeft MainTop MainWidth MainHeight)

# Twips to whole pixels, as the program rounds them.
pixels() { awk -v t="$1" 'BEGIN { printf "%d", t / 15 + 0.5 }'; }
frame_at() { [ "$(frame_geometry "$1" | cut -d' ' -f1,2)" = "$2 $3" ]; }

# start_and_close X Y [SCREENSHOT]: starts $program, waits for its frame at X Y, closes the window
# through the window manager; the frame's geometry goes to $frame, the settings written to $saved.
start_and_close() {
  start_program "$program"
  local window
  window=$(wait_for_window "$program_pid" Kestrel)
  wait_until 10 is_viewable "$window" || fail "window $window is not mapped"
  [ "$(windows_of "$program_pid" Kestrel | wc -l)" -eq 1 ] || fail "more than one window titled Kestrel"
  wait_until 10 frame_at "$window" "$1" "$2" || fail "the frame is at $(frame_geometry "$window"), not at $1 $2"
  if [ -n "${3:-}" ]; then
    wait_until 10 is_painted "$window" || fail "the window shows nothing drawn"
    import -window root "$3" || fail "no screenshot"
  fi
  frame=$(frame_geometry "$window")
  wmctrl -i -c "$window"
  wait_for_exit "$program_pid" 15
  [ "$exit_status" -eq 0 ] || fail "the program ended with status $exit_status: $(cat "$WORK/program.log")"
  [ -f "$ini" ] || fail "no settings file $ini"
  saved=()
  local key value
  for key in "${keys[@]}"; do
    value=$(ini_value "$ini" Settings "$key")
    [[ "$value" =~ ^-?[0-9]+(\.[0-9]+)?$ ]] || fail "$key in [Settings] is '$value'; file: $(cat "$ini")"
    saved+=("$value")
  done
  echo "frame $frame, saved: ${saved[*]}" >&2
  # What was saved is the frame: its place in the twips it was given, its size in whole pixels.
  local size
  size="$(pixels "${saved[2]}") $(pixels "${saved[3]}")"
  [ "$size" = "$(echo "$frame" | cut -d' ' -f3,4)" ] || fail "saved size $size is not the frame's: $frame"
  [ "$(pixels "${saved[0]}") $(pixels "${saved[1]}")" = "$1 $2" ] || fail "saved place ${saved[*]} is not $1 $2"
}

# ini_value FILE SECTION KEY: the value of KEY in [SECTION] of an INI file, or nothing.
ini_value() {
  awk -v section="[$2]" -v key="$3" '
    /^\[/ { inside = ($0 == section); next }
    inside && index($0, key "=") == 1 { print substr($0, length(key) + 2); exit }
  ' "$1"
}

# start_and_move: starts $program with its window placed at 100 50 by the settings, waits for the
# window ($window) and its tray icon ($icon), then moves the window to 300 200 as a user would:
# the place its shut-down must write (expect_shut_down).
start_and_move() {
  printf '[Settings]\nMainLeft=1500\nMainTop=750\nRunOnce=1\n' >"$ini"
  start_program "$program"
  wait_for_window "$program_pid" Kestrel >/dev/null
  wait_until 10 main_window_of "$program_pid" >/dev/null || fail "the main window did not appear"
  window=$(main_window_of "$program_pid")
  wait_until 10 frame_at "$window" 100 50 || fail "the frame is at $(frame_geometry "$window"), not 100 50"
  wait_until 15 tray_icon_of "$program_pid" "$window" >/dev/null || fail "no tray icon appeared"
  icon=$(tray_icon_of "$program_pid" "$window")
  xdotool windowmove "$window" 300 200
  wait_until 10 frame_at "$window" 300 200 || fail "the window did not move: $(frame_geometry "$window")"
}

# expect_shut_down WHAT ICON: the program, ended (wait_for_exit) after its window was moved to
# 300 200, went through its normal shut-down: status 0, that place (in twips) and a size written,
# SysTray not written, the icon ICON gone from the tray host, which still runs.
expect_shut_down() {
  [ "$exit_status" -eq 0 ] || fail "$1: exit status $exit_status: $(cat "$WORK/program.log")"
  [ "$(ini_value "$ini" Settings MainLeft) $(ini_value "$ini" Settings MainTop)" = "4500 3000" ] ||
    fail "$1: the place written is not 4500 3000 twips: $(cat "$ini")"
  [ -n "$(ini_value "$ini" Settings MainWidth)" ] && [ -n "$(ini_value "$ini" Settings MainHeight)" ] ||
    fail "$1: no size written: $(cat "$ini")"
  [ -z "$(ini_value "$ini" Settings SysTray)" ] || fail "$1: SysTray was written: $(cat "$ini")"
  kill -0 "$trayer_pid" || fail "the tray host ended"
  wait_until 5 sh -c "! xwininfo -id $2 >/dev/null 2>&1" || fail "$1: the icon stayed in the tray"
}

# Starts a private session bus and the accessibility bus on it (at-spi2-core), and turns Qt's
# accessibility bridge on, as a desktop with a screen reader has them.
start_accessibility_bus() {
  dbus-daemon --session --nofork --print-address=3 3>"$WORK/session-bus" 2>"$WORK/dbus.log" &
  session_pids+=($!)
  wait_until 10 test -s "$WORK/session-bus" || fail "the session bus did not start: $(cat "$WORK/dbus.log")"
  DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$WORK/session-bus")
  export DBUS_SESSION_BUS_ADDRESS
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$WORK/at-spi.log" 2>&1 &
  session_pids+=($!)
  wait_until 10 sh -c 'dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress 2>/dev/null | grep -q unix' \
    || fail "the accessibility bus did not start: $(cat "$WORK/at-spi.log")"
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

# Starts a StatusNotifierItem tray host on the session bus (start_accessibility_bus first): XFCE's
# panel with only its status tray plugin (sni_panel.xml), as KDE, GNOME's AppIndicator and XFCE host
# tray icons today. Its pid goes to $sni_host_pid.
start_sni_tray_host() {
  command -v xfce4-panel >/dev/null || fail "xfce4-panel is not installed"
  local conf=$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml
  mkdir -p "$conf"
  cp "$(dirname "${BASH_SOURCE[0]}")/sni_panel.xml" "$conf/xfce4-panel.xml"
  xfce4-panel >>"$WORK/panel.log" 2>&1 &
  sni_host_pid=$!
  session_pids+=("$sni_host_pid")
  wait_until 15 sh -c 'dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.kde.StatusNotifierWatcher 2>/dev/null | grep -q "boolean true"' ||
    fail "no StatusNotifierWatcher on the session bus: $(cat "$WORK/panel.log")"
}

# The items registered with the StatusNotifierItem host, one a line ("BUS-NAME/PATH").
sni_items() {
  dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
    org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher string:RegisteredStatusNotifierItems \
    2>/dev/null | sed -n 's/^ *string "\(.*\)"$/\1/p'
}
