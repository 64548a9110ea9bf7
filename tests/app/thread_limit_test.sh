#!/usr/bin/env bash
# With a process limit that refuses every new thread, the real program says so on standard error and
# ends with status 1 at once, rather than come up with a window whose first large drawing would wait
# forever for the toolkit's drawing threads. As root it runs as nobody, since root is not held to the
# limit. The program's help file is beside it, so that a first run would open the help window.
# Usage: thread_limit_test.sh KESTREL
source "$(dirname "$0")/app_session.sh"
program=$1

as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chmod -R a+rwX "$WORK"
  chmod 0700 "$XDG_RUNTIME_DIR"  # a runtime folder only its user may use
  chown -R 65534:65534 "$XDG_RUNTIME_DIR"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  # nobody runs a copy of the program: the build may lie in a folder only its owner can enter.
  cp "$program" "$(dirname "$program")"/kestrel.q* "$WORK/"
  chmod a+rx "$WORK/kestrel"
  program=$WORK/kestrel
fi
status=0
(cd "$WORK" && exec timeout -k 5 30 env -u DISPLAY QT_QPA_PLATFORM=offscreen "${as_user[@]}" prlimit --nproc=0 -- \
  "$program") >"$WORK/out" 2>"$WORK/err" || status=$?
[ "$status" -eq 1 ] || fail "exit status $status, not 1 (124: it hung): $(cat "$WORK/err")"
grep -qx "Kestrel cannot start: the system refuses it a new thread (the user's limit of processes is reached)." \
  "$WORK/err" || fail "standard error: $(cat "$WORK/err")"
[ ! -S "$XDG_RUNTIME_DIR/Kestrel.socket" ] || fail "it came up all the same"
echo "PASS"
