#!/usr/bin/env bash
# install-deps.sh --dry-run on list files of our own: which packages it finds missing for the run
# and the test command, and the list lines it refuses. Usage: install_deps_test.sh INSTALL_DEPS
set -euo pipefail
install_deps=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# dpkg is on every Debian system; the kestrel-absent-* names are on none.
cat >"$work/list.txt" <<'LIST'
# a comment, then a blank line

run   dpkg                      installed everywhere
run   kestrel-absent-run        missing, for the run list
test  kestrel-absent-test       missing, for the test list
LIST
missing() { KESTREL_PACKAGES="$work/list.txt" "$install_deps" "$@" --dry-run; }
[ "$(missing run)" = "kestrel-absent-run" ] || fail "run: $(missing run)"
[ "$(missing)" = "kestrel-absent-run" ] || fail "the default is not run: $(missing)"
[ "$(missing test)" = $'kestrel-absent-run\nkestrel-absent-test' ] || fail "test: $(missing test)"

# Lines it refuses, before it looks at any package.
refused() {
  printf '%s\n' "$1" >"$work/bad.txt"
  local status=0
  KESTREL_PACKAGES="$work/bad.txt" "$install_deps" test --dry-run >/dev/null 2>"$work/err" || status=$?
  [ "$status" -eq 2 ] || fail "'$1' gave status $status"
  grep -q "$2" "$work/err" || fail "'$1': $(cat "$work/err")"
}
refused "run dpkg" "needs its package and the reason"
refused "bench dpkg because" "unknown list 'bench'"
status=0
"$install_deps" bogus --dry-run 2>/dev/null || status=$?
[ "$status" -eq 2 ] || fail "an unknown argument gave status $status"
echo "ok"
