#!/usr/bin/env bash
# Builds Kestrel and starts it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTREL_BUILD_DIR:-$here/build}
"$here/scripts/build.sh" run
exec "$build/bin/kestrel" "$@"
