#!/usr/bin/env bash
# Checks that the C++ lines changed since a base commit follow .clang-format; prints the fixes and
# fails if any line needs one. Lines nobody touched are left alone, so old code is never churned.
# Usage: format-check.sh [BASE]   (BASE defaults to the commit named in .ci/format-base)
# To fix the lines instead: git clang-format BASE
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
base=${1:-$(cat .ci/format-base)}
command -v git-clang-format >/dev/null || { echo "format-check.sh: git-clang-format is missing (package clang-format)" >&2; exit 2; }
git rev-parse --verify -q "$base^{commit}" >/dev/null || { echo "format-check.sh: no commit '$base'" >&2; exit 2; }
out=$(git clang-format --diff --extensions cpp,h,hpp,cc "$base" -- 2>&1) || { printf '%s\n' "$out" >&2; exit 2; }
case $out in
  ""|"no modified files to format"|"clang-format did not modify any files") echo "format-check.sh: changed lines since ${base:0:12} follow .clang-format"; exit 0 ;;
esac
printf '%s\n' "$out"
echo "format-check.sh: the lines above do not follow .clang-format; fix them with: git clang-format ${base:0:12}" >&2
exit 1
