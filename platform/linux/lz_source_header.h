#pragma once
// A source file's header, read without expanding it: for the expand tool's -r and --list and for
// the name the window proposes.
#include <cstdint>
#include <string>

#include "platform/linux/lz_expand.h"

namespace kestrel::platform {

struct SourceHeader {
  int error = 0;            // errno when the file could not be opened or read (EISDIR for a folder)
  bool opened = false;      // it was opened: a nonzero error is then a read failure
  bool notRegular = false;  // a FIFO, device or socket: not read
  int64_t size = 0;         // the file's length
  SourceKind kind;          // what its header tells, when error is 0 and it is regular
};

SourceHeader ReadSourceHeaderOf(const std::string& path);

}  // namespace kestrel::platform
