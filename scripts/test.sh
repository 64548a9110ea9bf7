#!/usr/bin/env bash
# Builds Kestrel and runs every test.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTREL_BUILD_DIR:-$here/build}
"$here/scripts/build.sh" test
cd "$build"
ctest --output-on-failure -j"$(nproc)" "$@"
