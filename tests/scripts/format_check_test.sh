#!/usr/bin/env bash
# format-check.sh in a repository of our own: a badly formatted changed line fails and is shown, a
# well-formatted change and an untouched badly formatted old line pass, a missing base is refused.
# Usage: format_check_test.sh FORMAT_CHECK CLANG_FORMAT_FILE
set -euo pipefail
check=$(realpath "$1")
style=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
cd "$work"
git init -q . && git config user.email t@example.invalid && git config user.name test
mkdir -p scripts .ci && cp "$check" scripts/format-check.sh && cp "$style" .clang-format
printf 'int  old_badly_spaced ;\n' >a.cpp
git add . && git commit -qm base && git rev-parse HEAD >.ci/format-base

status() { local s=0; ./scripts/format-check.sh "$@" >"$work/out" 2>&1 || s=$?; echo $s; }
printf 'int  old_badly_spaced ;\nint good = 1;\n' >a.cpp && git commit -qam good
[ "$(status)" = 0 ] || fail "a well-formatted change failed: $(cat "$work/out")"
printf 'int  old_badly_spaced ;\nint good = 1;\nint  bad=2 ;\n' >a.cpp && git commit -qam bad
[ "$(status)" = 1 ] || fail "a badly formatted change passed: $(cat "$work/out")"
grep -q '^+int bad = 2;' "$work/out" || fail "the fix is not shown: $(cat "$work/out")"
grep -q '^[-+].*old_badly_spaced' "$work/out" && fail "an untouched old line was reported: $(cat "$work/out")"
[ "$(status 0000000000000000000000000000000000000000)" = 2 ] || fail "a missing base was not refused"
echo "format_check_test: passed"
