#!/usr/bin/env bash
# Runs CI's check the way CI does: a fresh clone of the committed main in a temporary folder, then
# .ci/run there with no standard input. Uncommitted work is not part of it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
clone=$(mktemp -d /tmp/kestrel-fresh-XXXXXX)
trap 'rm -rf "$clone"' EXIT
git clone -q "$here" "$clone/kestrel"
cd "$clone/kestrel"
CI=true bash .ci/run </dev/null
