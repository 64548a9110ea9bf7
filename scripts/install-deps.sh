#!/usr/bin/env bash
# Installs the Debian packages of scripts/packages.txt that are missing.
# Usage: install-deps.sh [run|test] [--dry-run]
#   run   what building and running need: the lists "build" and "run" (the default)
#   test  that and what the tests, benchmarks and fuzz build need: the list "test" too
#   --dry-run  only prints the missing packages, one a line, and installs nothing
# Does nothing when everything is already there. Not run as root, it first makes sure that sudo
# may install (without a password, or asking for it when a terminal is there); when it may not, it
# says in one line which packages to ask an administrator for, and ends with status 1 before apt
# runs. apt's output goes to a log file; on failure the end of the log is shown.
# KESTREL_PACKAGES names another list file.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
list_file=${KESTREL_PACKAGES:-$here/packages.txt}

mode=run dry_run=false
for arg in "$@"; do
  case $arg in
    run|test) mode=$arg ;;
    --dry-run) dry_run=true ;;
    *) echo "install-deps.sh: unknown argument '$arg' (usage: install-deps.sh [run|test] [--dry-run])" >&2
       exit 2 ;;
  esac
done

# The packages of the chosen lists: "build" and "run" always, "test" too in test mode.
wanted=()
while read -r list package reason; do
  case $list in
    ''|'#'*) continue ;;
  esac
  if [ -z "$reason" ]; then
    echo "install-deps.sh: $list_file: '$list ${package:-}' needs its package and the reason for it" >&2
    exit 2
  fi
  case $list in
    build|run) ;;
    test) [ "$mode" = test ] || continue ;;
    *) echo "install-deps.sh: $list_file: unknown list '$list' for '$package'" >&2; exit 2 ;;
  esac
  wanted+=("$package")
done <"$list_file"

missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if $dry_run; then
  [ ${#missing[@]} -eq 0 ] || printf '%s\n' "${missing[@]}"
  exit 0
fi
[ ${#missing[@]} -eq 0 ] && exit 0

# What to do without the rights to install: one line naming the packages.
no_rights() {
  echo "install-deps.sh: $1; ask an administrator to install these packages" \
       "(apt-get install ${missing[*]}), or run this as a user with sudo rights" >&2
  exit 1
}
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || no_rights "sudo is not installed"
  if ! sudo -n true 2>/dev/null; then
    # sudo wants a password: ask for it only where someone can type it.
    [ -t 0 ] && [ -t 2 ] || no_rights "sudo needs a password and no terminal is there to ask for it"
    echo "install-deps.sh: installing ${missing[*]} needs sudo" >&2
    sudo -v || no_rights "sudo refused"
  fi
  sudo=(sudo)
fi
log=$(mktemp /tmp/kestrel-install-deps-XXXXXX.log)
echo "Installing ${#missing[@]} packages (${missing[*]}); apt's output is in $log" >&2
apt() {
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "$@" >>"$log" 2>&1 && return 0
  echo "install-deps.sh: apt-get $1 failed; the end of $log:" >&2
  tail -n 30 "$log" >&2
  exit 1
}
apt update -q
apt install -y -q --no-install-recommends "${missing[@]}"
echo "Installed; apt's output is in $log" >&2
