#!/usr/bin/env bash
# The installed layout, used by an ordinary user: one program folder PREFIX/lib/kestrel with the
# program and its tools, relative links on PATH under names of our own, the tools reached through
# them, and the files a run writes in the user's state folder, never under the read-only prefix, nor
# under the prefix for root, for whom it is writable.
# Usage: install_layout_test.sh BUILD_DIR VERSION [PROGRAM_FOLDER_FILE...]
source "$(dirname "$0")/installed_copy.sh"
read_args "$@"
WORK=$(mktemp -d /tmp/kestrel-install-XXXXXX)
trap 'chmod -R u+w "$WORK" 2>/dev/null; rm -rf "$WORK"' EXIT
chmod 755 "$WORK"
pick_user
install_copy "$build"

program_dir="$PREFIX/lib/kestrel"
for file in kestrel compress.exe expand kestrel-run; do
  [ -x "$program_dir/$file" ] || fail "$program_dir/$file is missing or not executable"
done
for file in kestrel.pif kestrel.installed "${extra_files[@]}"; do
  [ -f "$program_dir/$file" ] || fail "$file is not beside the program"
done
for name in compress expand compress.exe; do
  [ ! -e "$PREFIX/bin/$name" ] || fail "PREFIX/bin/$name would shadow a Unix tool or is not for PATH"
done
declare -A leads_to=([kestrel]=kestrel [kestrel-compress]=compress.exe [kestrel-expand]=expand [kestrel-run]=kestrel-run)
for link in "${!leads_to[@]}"; do
  target=$(readlink "$PREFIX/bin/$link") || fail "PREFIX/bin/$link is not a link"
  [ "$target" = "../lib/kestrel/${leads_to[$link]}" ] || fail "PREFIX/bin/$link leads to '$target'"
  [ -x "$PREFIX/bin/$link" ] || fail "PREFIX/bin/$link leads nowhere"
done
# The MIME type of SZDD files, with the database a plain install builds from it.
[ -f "$PREFIX/share/mime/packages/kestrel-szdd.xml" ] || fail "no MIME package for SZDD files"
if command -v update-mime-database >/dev/null; then
  grep -q '^application/x-ms-compress-szdd:\*\.??_$' "$PREFIX/share/mime/globs" ||
    fail "the install built no MIME database naming *.??_: $(cat "$PREFIX/share/mime/globs" 2>&1)"
fi
before=$(prefix_listing)

# The user's own folders, and nothing else writable.
home="$WORK/home"
mkdir -p "$home/work"
give_to_user "$home"
user_env=(env -i HOME="$home" XDG_STATE_HOME="$home/state" PATH="$PREFIX/bin:/usr/bin:/bin" LANG=C.UTF-8)
in_work() { as_user "${user_env[@]}" sh -c 'cd "$HOME/work" && exec "$@"' sh "$@"; }

for tool in kestrel-compress:kestrel-compress kestrel-expand:kestrel-expand kestrel-run:kestrel-run; do
  out=$(in_work "${tool%%:*}" --version) || fail "${tool%%:*} --version failed"
  [ "$out" = "${tool#*:} (Kestrel) $version" ] || fail "${tool%%:*} --version says '$out'"
  in_work "${tool%%:*}" --help | grep -q '^Usage: ' || fail "${tool%%:*} --help shows no usage"
done

# The tools through their links, as the README shows them.
in_work sh -c 'seq 1 20000 >report.txt && kestrel-compress -r report.txt . && mkdir back && kestrel-expand -r report.tx_ back/' ||
  fail "compress and expand through PATH failed"
cmp "$home/work/report.txt" "$home/work/back/report.txt" || fail "the expanded file differs"

# The interpreter, reached through its link, finds compress.exe in the program folder (not on PATH),
# and its failures go to error.log in the state folder.
printf 'compress notes.txt notes.tx_\r\ndel missing.txt\r\n' >"$home/work/script.bat"
echo "some notes" >"$home/work/notes.txt"
give_to_user "$home"
status=0
in_work kestrel-run script.bat 2>/dev/null || status=$?
[ "$status" -eq 1 ] || fail "kestrel-run ended with $status, not 1 for its failing line"
[ "$(head -c 4 "$home/work/notes.tx_")" = "SZDD" ] || fail "the script's compress line wrote no SZDD file"
grep -q "missing.txt" "$home/state/Kestrel/error.log" || fail "the failing line is not in the state folder's error.log"

# The installed program answers --version and --help by itself, with no display and no copy running.
out=$(in_work env -u DISPLAY -u WAYLAND_DISPLAY kestrel --version) || fail "kestrel --version failed"
[ "$out" = "kestrel (Kestrel) $version" ] || fail "kestrel --version says '$out'"
in_work env -u DISPLAY -u WAYLAND_DISPLAY kestrel --help | grep -q '^Usage: kestrel ' || fail "kestrel --help shows no usage"

# The installed program itself starts (its libraries resolve) and says plainly that it needs a desktop.
status=0
out=$(in_work env -u DISPLAY -u WAYLAND_DISPLAY kestrel 2>&1) || status=$?
[ "$status" -eq 1 ] && [ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || fail "kestrel without a display: status $status, '$out'"

# Root can write the program folder, yet an installed copy writes nothing there for root either.
if [ "$(id -u)" -eq 0 ]; then
  root_home="$WORK/root-home"
  mkdir -p "$root_home/work"
  printf 'del missing.txt\r\n' >"$root_home/work/script.bat"
  (cd "$root_home/work" && env -i HOME="$root_home" XDG_STATE_HOME="$root_home/state" PATH="$PREFIX/bin:/usr/bin:/bin" \
    kestrel-run script.bat 2>/dev/null) || true
  grep -q "missing.txt" "$root_home/state/Kestrel/error.log" || fail "root's failing line is not in root's state folder"
fi

[ "$(prefix_listing)" = "$before" ] || fail "the prefix changed: $(diff <(echo "$before") <(prefix_listing))"
echo "PASS"
