/*
 * Opens a source, reads its header through an FdReader and turns exceptions from that reading into
 * errno values.
 */
#include "platform/linux/lz_source_header.h"

#include <unistd.h>

#include <cerrno>
#include <new>
#include <vector>

#include "platform/linux/lz_fd_io.h"
#include "platform/linux/lz_source_file.h"

namespace kestrel::platform {

SourceHeader ReadSourceHeaderOf(const std::string& path) {
  SourceHeader h;
  SourceFile file = OpenSourceFile(path);
  h.notRegular = file.notRegular;
  h.error = file.error;
  // Tested by fd, since a FIFO or device leaves error at 0.
  if (file.fd < 0) return h;
  h.opened = true;
  h.size = file.st.st_size;
  try {
    FdReader reader(file.fd);
    std::vector<uint8_t> rest;
    h.kind = ReadSourceHeader(reader.Fn(), rest);
  } catch (const IoFailure& f) {
    h.error = f.sysError;
  } catch (const std::bad_alloc&) {
    h.error = ENOMEM;
  }
  // Both handlers continue here, so a failed read closes the descriptor too.
  close(file.fd);
  return h;
}

}  // namespace kestrel::platform
