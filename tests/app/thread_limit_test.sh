#!/usr/bin/env bash
# With a process limit that refuses every new thread, the real program still comes up (offscreen):
# its start-up work runs on the main thread instead. As root it runs as nobody, since root is not
# held to the limit.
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
  cp "$program" "$WORK/kestrel"
  chmod a+rx "$WORK/kestrel"
  program=$WORK/kestrel
fi
runs_offscreen "a process limit of 0" "${as_user[@]}" prlimit --nproc=0 -- "$program"
echo "PASS"
