# Shared by the tests of the installed program (sourced): their arguments, an installed copy in a
# temporary prefix that its user cannot write, and running commands as an ordinary user.
# The tests take BUILD_DIR VERSION [PROGRAM_FOLDER_FILE...]: the files beyond the program and its
# tools that belong in the program folder (the help file once it is built).
set -euo pipefail

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# read_args "$@": sets build, version and the array extra_files.
read_args() {
  build=$1
  version=$2
  shift 2
  extra_files=("$@")
}

# The functions below need $WORK, a temporary folder the caller removes.

# install_copy BUILD_DIR: installs the build into $WORK/prefix (exported as PREFIX) and makes it
# read-only to everyone.
install_copy() {
  PREFIX="$WORK/prefix"
  export PREFIX
  cmake --install "$1" --prefix "$PREFIX" >"$WORK/install.log" 2>&1 || fail "cmake --install failed: $(cat "$WORK/install.log")"
  chmod -R a-w "$PREFIX"
}

# The prefix's files with their kind, mode, size, time and link target, one a line.
prefix_listing() { find "$PREFIX" -printf '%y %m %s %T@ %p -> %l\n' | sort; }

# Who runs the installed copy: the caller, or "nobody" when the caller is root, whose rights would
# let it write where a user cannot. KESTREL_USER_ID and KESTREL_GROUP_ID hold the ids.
# pick_user: exits 77 (skip) when root cannot become nobody here.
pick_user() {
  KESTREL_USER_ID=$(id -u)
  KESTREL_GROUP_ID=$(id -g)
  if [ "$KESTREL_USER_ID" -eq 0 ]; then
    KESTREL_USER_ID=$(id -u nobody 2>/dev/null) || { echo "SKIP: no user nobody to run as" >&2; exit 77; }
    KESTREL_GROUP_ID=$(id -g nobody)
    setpriv --reuid="$KESTREL_USER_ID" --regid="$KESTREL_GROUP_ID" --clear-groups true 2>/dev/null ||
      { echo "SKIP: root cannot switch to user nobody here (setpriv)" >&2; exit 77; }
  fi
}

# as_user COMMAND...: runs COMMAND as the picked user, with the environment it is given.
as_user() {
  if [ "$(id -u)" -eq "$KESTREL_USER_ID" ]; then
    "$@"
  else
    setpriv --reuid="$KESTREL_USER_ID" --regid="$KESTREL_GROUP_ID" --clear-groups "$@"
  fi
}

# give_to_user PATH...: hands folders made by the caller to the picked user.
give_to_user() { chown -R "$KESTREL_USER_ID:$KESTREL_GROUP_ID" "$@"; }
