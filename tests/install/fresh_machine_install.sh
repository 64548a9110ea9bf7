#!/usr/bin/env bash
# The Debian package on a machine that has nothing of the build: builds it from this checkout, takes
# every package the build brought in away again, installs the package with apt as a user would
# (apt-get install ./kestrel_VERSION_amd64.deb, which must pull in all the program needs), then, as
# this ordinary user, starts the installed kestrel under Xvfb and checks that its window and, as on
# every first run, its help window (Qt Help's SQLite driver) appear, that Qt reported no missing
# plugin, driver or font, and that SIGTERM ends it through its normal shut-down with status 0.
# Meant for a fresh Debian 12 with sudo, from the project's root, as root:
#   ../shared/tools/fresh-machine.sh -- tests/install/fresh_machine_install.sh
# Only Xvfb and xdotool are added beside the package, to see its windows.
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "== $*"; }
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
apt() { "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -y -q "$@"; }
packages() { dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' | awk '$1 == "ii" { print $2 }' | sort; }

before=$(packages)
step "building the package"
./scripts/build.sh run >/tmp/kestrel-build.log 2>&1 || { tail -n 30 /tmp/kestrel-build.log; fail "the build failed"; }
(cd build && cpack -G DEB) >/tmp/kestrel-cpack.log 2>&1 || { tail -n 30 /tmp/kestrel-cpack.log; fail "cpack failed"; }
deb=$(ls build/kestrel_*_amd64.deb)
cp "$deb" /tmp/ && deb=/tmp/$(basename "$deb")

step "removing the $(comm -13 <(echo "$before") <(packages) | wc -l) packages the build added"
# shellcheck disable=SC2046
apt purge $(comm -13 <(echo "$before") <(packages)) >/tmp/kestrel-purge.log 2>&1 || { tail /tmp/kestrel-purge.log; fail "purge failed"; }
apt autoremove --purge >>/tmp/kestrel-purge.log 2>&1
[ -z "$(comm -13 <(echo "$before") <(packages))" ] || fail "left: $(comm -13 <(echo "$before") <(packages))"

step "apt-get install $deb"
apt install "$deb" >/tmp/kestrel-apt.log 2>&1 || { tail -n 30 /tmp/kestrel-apt.log; fail "apt could not install the package"; }
echo "the package brought $(comm -13 <(echo "$before") <(packages) | grep -vx kestrel | wc -l) packages"
apt install --no-install-recommends xvfb xdotool >/tmp/kestrel-xvfb.log 2>&1 || fail "cannot install xvfb and xdotool"

step "the installed kestrel under Xvfb as $(id -un)"
WORK=$(mktemp -d /tmp/kestrel-fresh-XXXXXX)
export HOME=$WORK/home XDG_RUNTIME_DIR=$WORK/run
unset XDG_CONFIG_HOME XDG_STATE_HOME XDG_CACHE_HOME DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER QT_QPA_PLATFORM
mkdir -p "$HOME" && mkdir -m 0700 "$XDG_RUNTIME_DIR"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$WORK/display")"
(cd "$HOME" && exec kestrel) >"$WORK/kestrel.log" 2>&1 &
pid=$!
window_titled() { xdotool search --onlyvisible --pid "$pid" --name "^$1\$" 2>/dev/null | head -n 1; }
for title in Kestrel "Help - Kestrel"; do
  for _ in $(seq 300); do [ -n "$(window_titled "$title")" ] && break; kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  [ -n "$(window_titled "$title")" ] || fail "no window '$title'; kestrel's output: $(cat "$WORK/kestrel.log")"
  echo "window '$title' shown"
done
kill -TERM $pid
status=0
wait $pid || status=$?
echo "kestrel's output: $(cat "$WORK/kestrel.log")"
! grep -Eiq "plugin|driver not loaded|font|cannot|could not" "$WORK/kestrel.log" || fail "Qt reported a missing part"
[ "$status" -eq 0 ] || fail "SIGTERM ended kestrel with status $status"
grep -q '^MainLeft=' "$HOME/.config/Kestrel/Kestrel.ini" || fail "no window place written: $(cat "$HOME/.config/Kestrel/Kestrel.ini")"
echo "PASS"
