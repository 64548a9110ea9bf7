/*
 * Tries the kernel's own no-replace rename first and, where that is not supported, gets the same
 * refusal from linkat, which itself fails with EEXIST. Folders cannot be hard-linked, so they take
 * a check followed by a plain rename.
 */
#include "platform/linux/no_replace_rename.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kestrel::platform {
namespace {

int CheckedRename(const char* oldPath, const char* newPath) {
  struct stat st;
  // lstat does not follow links, so even a dangling link at newPath counts as existing.
  if (lstat(newPath, &st) == 0) return EEXIST;
  if (errno != ENOENT) return errno;
  return rename(oldPath, newPath) == 0 ? 0 : errno;
}

}  // namespace

int RenameNoReplaceFallback(const char* oldPath, const char* newPath) {
  struct stat st;
  if (lstat(oldPath, &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) return CheckedRename(oldPath, newPath);
  if (linkat(AT_FDCWD, oldPath, AT_FDCWD, newPath, 0) != 0) {
    const int e = errno;
    // No hard links on this file system (vfat, some network file systems).
    if (e == EPERM || e == EOPNOTSUPP || e == EMLINK) return CheckedRename(oldPath, newPath);
    return e;
  }
  if (unlink(oldPath) != 0) {
    // Saved first, since the unlink below may change errno.
    const int e = errno;
    unlink(newPath);  // the old name stays: undo the new one
    return e;
  }
  return 0;
}

int RenameNoReplace(const char* oldPath, const char* newPath) {
  if (renameat2(AT_FDCWD, oldPath, AT_FDCWD, newPath, RENAME_NOREPLACE) == 0) return 0;
  const int e = errno;
  if (e == EINVAL || e == ENOSYS || e == EOPNOTSUPP) return RenameNoReplaceFallback(oldPath, newPath);
  return e;
}

}  // namespace kestrel::platform
