#!/usr/bin/env bash
# install-deps.sh on list files of our own: which packages it finds missing for the run and the test
# command (--dry-run), the list lines it refuses, and, for a user whose sudo wants a password that
# nobody can type, the one line saying what is needed, before apt runs.
# Usage: install_deps_test.sh INSTALL_DEPS
set -euo pipefail
install_deps=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# dpkg is on every Debian system; the kestrel-absent-* names are on none.
cat >"$work/list.txt" <<'LIST'
# a comment, then a blank line

build kestrel-absent-build      missing, for building
run   dpkg                      installed everywhere
run   kestrel-absent-run        missing, for the run list
test  kestrel-absent-test       missing, for the test list
LIST
missing() { KESTREL_PACKAGES="$work/list.txt" "$install_deps" "$@" --dry-run; }
[ "$(missing run)" = $'kestrel-absent-build\nkestrel-absent-run' ] || fail "run: $(missing run)"
[ "$(missing)" = "$(missing run)" ] || fail "the default is not run: $(missing)"
[ "$(missing test)" = $'kestrel-absent-build\nkestrel-absent-run\nkestrel-absent-test' ] ||
  fail "test: $(missing test)"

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

# A user whose sudo wants a password, with no terminal: one line naming the packages, status 1, and
# apt never started (a fake apt-get would leave its mark). As root, that user is nobody.
mkdir -p "$work/bin"
printf '#!/bin/sh\necho "sudo: a password is required" >&2\nexit 1\n' >"$work/bin/sudo"
printf '#!/bin/sh\ntouch "%s/apt-ran"\n' "$work" >"$work/bin/apt-get"
cp "$install_deps" "$work/install-deps.sh"
chmod a+rx "$work/bin/sudo" "$work/bin/apt-get"
chmod -R a+rwX "$work"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  nobody=$(id -u nobody 2>/dev/null) && setpriv --reuid="$nobody" --regid="$(id -g nobody)" --clear-groups true 2>/dev/null ||
    { echo "SKIP: root cannot become an ordinary user here"; exit 77; }
  as_user=(setpriv --reuid="$nobody" --regid="$(id -g nobody)" --clear-groups)
fi
status=0
"${as_user[@]}" env PATH="$work/bin:$PATH" KESTREL_PACKAGES="$work/list.txt" bash "$work/install-deps.sh" run \
  </dev/null >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || fail "without sudo rights the status was $status: $(cat "$work/err")"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "more than one line: $(cat "$work/err")"
grep -qx "install-deps.sh: sudo needs a password and no terminal is there to ask for it; ask an administrator to install these packages (apt-get install kestrel-absent-build kestrel-absent-run), or run this as a user with sudo rights" "$work/err" ||
  fail "the line: $(cat "$work/err")"
[ ! -e "$work/apt-ran" ] || fail "apt-get ran without sudo rights"
echo "ok"
