#!/usr/bin/env bash
# The Debian package as CPack builds it: its dependencies (the libraries and the run list of
# scripts/packages.txt), which this machine's apt can satisfy, and its contents unpacked into a
# scratch root: the program folder, the links on PATH, a valid menu entry, the icon, a man page for
# each command, and the tools working from there.
# Usage: deb_package_test.sh BUILD_DIR VERSION [PROGRAM_FOLDER_FILE...]
source "$(dirname "$0")/installed_copy.sh"
read_args "$@"
for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate groff; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed" >&2; exit 77; }
done
WORK=$(mktemp -d /tmp/kestrel-deb-XXXXXX)
trap 'rm -rf "$WORK"' EXIT

cpack -G DEB -B "$WORK/out" --config "$build/CPackConfig.cmake" >"$WORK/cpack.log" 2>&1 ||
  fail "cpack failed: $(cat "$WORK/cpack.log")"
deb=$(find "$WORK/out" -maxdepth 1 -name "kestrel_${version}_*.deb")
[ -n "$deb" ] || fail "no kestrel_${version}_*.deb: $(ls "$WORK/out")"

# Depends: the libraries the binaries link, and every package of the run list.
depends=$(dpkg-deb -f "$deb" Depends)
run_list=$(awk '$1 == "run" { print $2 }' "$(dirname "$0")/../../scripts/packages.txt")
[ -n "$run_list" ] || fail "no run list in scripts/packages.txt"
for package in $run_list libqt6widgets6 libc6; do
  [[ ", $depends," == *", $package"[\ ,]* ]] || fail "Depends lacks $package: $depends"
done
apt-get -s install "$deb" >"$WORK/apt.log" 2>&1 || fail "apt cannot install the package here: $(cat "$WORK/apt.log")"

root="$WORK/root"
dpkg -x "$deb" "$root"
usr="$root/usr"
for file in kestrel compress.exe expand kestrel-run kestrel.pif "${extra_files[@]}"; do
  [ -f "$usr/lib/kestrel/$file" ] || fail "the package has no /usr/lib/kestrel/$file"
done
for name in kestrel kestrel-compress kestrel-expand kestrel-run; do
  [ -x "$usr/bin/$name" ] || fail "/usr/bin/$name does not lead to a program in the package"
  man=$usr/share/man/man1/$name.1.gz
  [ -f "$man" ] || fail "no man page for $name"
  warnings=$(zcat "$man" | LC_ALL=C.UTF-8 groff -man -ww -z 2>&1)
  [ -z "$warnings" ] || fail "$name.1: $warnings"
  "$usr/bin/$name" --version | grep -qx ".* (Kestrel) $version" || fail "$name --version"
done
[ -z "$(ls "$usr/bin" | grep -vx 'kestrel\|kestrel-compress\|kestrel-expand\|kestrel-run')" ] ||
  fail "other commands on PATH: $(ls "$usr/bin")"

desktop=$usr/share/applications/kestrel.desktop
[ -f "$desktop" ] || fail "no menu entry"
desktop-file-validate "$desktop" || fail "the menu entry is not valid"
grep -qx 'Exec=kestrel %f' "$desktop" && grep -qx 'Icon=kestrel' "$desktop" || fail "the entry does not start kestrel with its icon and a file"
grep -qx 'MimeType=application/x-ms-compress-szdd;' "$desktop" || fail "the entry does not offer kestrel for SZDD files"
[ -f "$usr/share/icons/hicolor/scalable/apps/kestrel.svg" ] || fail "no scalable icon in the hicolor theme"

printf 'x%.0s' $(seq 1 5000) >"$WORK/data.txt"
"$usr/bin/kestrel-compress" -r "$WORK/data.txt" "$WORK" && "$usr/bin/kestrel-expand" "$WORK/data.tx_" "$WORK/back" ||
  fail "the unpacked tools do not work"
cmp "$WORK/data.txt" "$WORK/back" || fail "the unpacked tools do not give the file back"
# The MIME package names SZDD files by their name and, under any name, by their signature, as the
# desktop reads the database built from it.
mime=$usr/share/mime/packages/kestrel-szdd.xml
[ -f "$mime" ] || fail "no MIME package for SZDD files"
if command -v update-mime-database >/dev/null && command -v gio >/dev/null; then
  mkdir -p "$WORK/share/mime/packages"
  cp "$mime" "$WORK/share/mime/packages/"
  update-mime-database "$WORK/share/mime" || fail "update-mime-database refuses the MIME package"
  cp "$WORK/data.tx_" "$WORK/SETUP.EX_"
  cp "$WORK/data.tx_" "$WORK/no-name"
  printf 'plain text\n' >"$WORK/notes.txt"
  for case in SETUP.EX_:application/x-ms-compress-szdd no-name:application/x-ms-compress-szdd notes.txt:text/plain; do
    type=$(XDG_DATA_DIRS="$WORK/share:/usr/share" XDG_DATA_HOME="$WORK/none" \
      gio info -a standard::content-type "$WORK/${case%%:*}" | sed -n 's/^ *standard::content-type: //p')
    [ "$type" = "${case#*:}" ] || fail "${case%%:*} is named $type, not ${case#*:}"
  done
fi
echo "PASS"
