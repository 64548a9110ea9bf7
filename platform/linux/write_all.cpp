/*
 * Repeats write(2), which may take only part of the text, until done reaches its size; empty text
 * returns 0 without a write.
 */
#include "platform/linux/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace kestrel::platform {

int WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<size_t>(n);
  }
  return 0;
}

}  // namespace kestrel::platform
