# Shared by the tests of the program as a process (sourced): private HOME and XDG folders, readable
# and writable by the user the program may run as, removed at the end with any program left running.
set -euo pipefail

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

WORK=$(mktemp -d /tmp/kestrel-app-XXXXXX)
pid=""
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null || true; rm -rf "$WORK"' EXIT
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK/run"
export XDG_STATE_HOME="$WORK/state" XDG_DATA_HOME="$WORK/data" XDG_CACHE_HOME="$WORK/cache"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_STATE_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS

# runs_offscreen WHAT COMMAND...: starts COMMAND (the program, perhaps behind a wrapper) offscreen
# without a display and waits until it is up, which it is once it listens for a second copy; then
# stops it. WHAT names the case in a failure.
runs_offscreen() {
  local what=$1
  shift
  (cd "$WORK" && exec env -u DISPLAY QT_QPA_PLATFORM=offscreen "$@") >"$WORK/out" 2>"$WORK/err" &
  pid=$!
  local deadline=$(($(date +%s) + 30))
  until [ -S "$XDG_RUNTIME_DIR/Kestrel.socket" ]; do
    kill -0 "$pid" 2>/dev/null || fail "$what: the program ended: $(cat "$WORK/err")"
    [ "$(date +%s)" -lt "$deadline" ] || fail "$what: the program did not come up within 30 s"
    sleep 0.05
  done
  # SIGTERM asks the program for its normal end on its event loop; a second one ends it at once,
  # also when the loop is stuck (Qt's painting waits for threads a process limit refuses).
  kill "$pid"
  local waited=0
  while kill -0 "$pid" 2>/dev/null && [ "$waited" -lt 100 ]; do
    sleep 0.1
    waited=$((waited + 1))
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" || true
  pid=""
}
