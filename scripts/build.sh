#!/usr/bin/env bash
# Installs what is missing, then configures and builds Kestrel into build/ (or $KESTREL_BUILD_DIR).
# Usage: build.sh [run|test]
#   run   the program and its tools only: no tests, benchmarks or fuzz replay (the default)
#   test  everything, with the packages the tests and benchmarks need
# KESTREL_WERROR=ON turns compiler warnings into errors (CI sets it).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTREL_BUILD_DIR:-$here/build}
mode=${1:-run}
case $mode in
  run) tests=OFF ;;
  test) tests=ON ;;
  *) echo "build.sh: unknown mode '$mode' (usage: build.sh [run|test])" >&2; exit 2 ;;
esac
"$here/scripts/install-deps.sh" "$mode"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${KESTREL_BUILD_TYPE:-RelWithDebInfo} \
  -DKESTREL_TESTS=$tests -DCMAKE_COMPILE_WARNING_AS_ERROR=${KESTREL_WERROR:-OFF} >/dev/null
cmake --build "$build" -j"$(nproc)"
