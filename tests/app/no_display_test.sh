#!/usr/bin/env bash
# Started without a usable display, the real program prints one line saying it needs a graphical
# desktop and which variable it looked at, and ends with status 1; a platform the user chose that
# needs no display (offscreen) still runs it.
# Usage: no_display_test.sh KESTREL
set -euo pipefail
program=$1

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

WORK=$(mktemp -d /tmp/kestrel-no-display-XXXXXX)
pid=""
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null || true; rm -rf "$WORK"' EXIT
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK/run"
export XDG_STATE_HOME="$WORK/state" XDG_DATA_HOME="$WORK/data" XDG_CACHE_HOME="$WORK/cache"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_STATE_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS

# refused LINE ENV...: the program, run with the environment changes ENV, ends with status 1 having
# written LINE alone to stderr and nothing to stdout.
refused() {
  local line=$1 status=0
  shift
  (cd "$WORK" && timeout 30 env "$@" "$program") >"$WORK/out" 2>"$WORK/err" || status=$?
  [ "$status" -eq 1 ] || fail "with $*: status $status, stderr: $(cat "$WORK/err")"
  [ ! -s "$WORK/out" ] || fail "with $*: wrote to stdout: $(cat "$WORK/out")"
  [ "$(cat "$WORK/err")" = "$line" ] || fail "with $*: stderr is '$(cat "$WORK/err")', not '$line'"
}

refused "Kestrel needs a graphical desktop, but neither DISPLAY nor WAYLAND_DISPLAY is set." -u DISPLAY
# A display number no server listens on.
free=4000
while [ -e "/tmp/.X11-unix/X$free" ] || [ -e "/tmp/.X$free-lock" ]; do free=$((free + 1)); done
refused "Kestrel needs a graphical desktop, but the display \":$free\" named by DISPLAY cannot be opened." \
  DISPLAY=":$free"
refused "Kestrel needs a graphical desktop, but DISPLAY is not set." -u DISPLAY QT_QPA_PLATFORM=xcb

# offscreen needs no display: the program runs until it is stopped. It is up once it listens for a
# second copy.
(cd "$WORK" && exec env -u DISPLAY QT_QPA_PLATFORM=offscreen "$program") >"$WORK/out" 2>"$WORK/err" &
pid=$!
deadline=$(($(date +%s) + 30))
until [ -S "$XDG_RUNTIME_DIR/Kestrel.socket" ]; do
  kill -0 "$pid" 2>/dev/null || fail "offscreen: the program ended: $(cat "$WORK/err")"
  [ "$(date +%s)" -lt "$deadline" ] || fail "offscreen: the program did not come up within 30 s"
  sleep 0.05
done
kill "$pid"
wait "$pid" || true
pid=""
echo "PASS"
