/*
 * Opens a path and hands out the descriptor only for a regular file, judged by fstat on that
 * descriptor, so a path renamed meanwhile cannot mismatch.
 */
#include "platform/linux/lz_source_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace kestrel::platform {

SourceFile OpenSourceFile(const std::string& path) {
  SourceFile s;
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    s.error = errno;
    return s;
  }
  if (fstat(fd, &s.st) != 0) {
    s.error = errno;
  } else if (S_ISDIR(s.st.st_mode)) {
    s.error = EISDIR;
  } else if (!S_ISREG(s.st.st_mode)) {
    // error stays 0 here, so callers must test fd too.
    s.notRegular = true;
  } else if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    s.error = errno;
  } else {
    s.fd = fd;
    return s;
  }
  close(fd);
  return s;
}

}  // namespace kestrel::platform
