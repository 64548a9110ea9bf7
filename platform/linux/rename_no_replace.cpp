#include "platform/linux/rename_no_replace.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

namespace kestrel::platform {

int RenameNoReplace(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  const int e = errno;
  if (e == EINVAL || e == ENOSYS || e == ENOTSUP) return RenameNoReplaceFallback(from, to);
  return e;
}

int RenameNoReplaceFallback(const std::string& from, const std::string& to) {
  if (link(from.c_str(), to.c_str()) == 0) {
    if (unlink(from.c_str()) == 0) return 0;
    const int e = errno;
    unlink(to.c_str());
    return e;
  }
  const int e = errno;
  if (e != EPERM && e != ENOTSUP && e != EMLINK) return e;
  // No hard links here (or not for this file): hold the name with a file of our own first.
  const int fd = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  close(fd);
  if (rename(from.c_str(), to.c_str()) == 0) return 0;
  const int renameError = errno;
  unlink(to.c_str());
  return renameError;
}

}  // namespace kestrel::platform
