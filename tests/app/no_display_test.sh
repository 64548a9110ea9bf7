#!/usr/bin/env bash
# Started without a usable display, the real program prints one line saying it needs a graphical
# desktop and which variable it looked at, and ends with status 1; a platform the user chose that
# needs no display (offscreen) still runs it.
# Usage: no_display_test.sh KESTREL
source "$(dirname "$0")/app_session.sh"
program=$1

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

# offscreen needs no display: the program runs until it is stopped.
runs_offscreen offscreen "$program"
echo "PASS"
