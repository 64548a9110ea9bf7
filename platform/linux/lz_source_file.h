#pragma once
// Opening a source file for the LZ layer and the tools: for reading, without waiting (a FIFO
// without a writer would block the open forever), and only when it is a regular file, since a
// FIFO or a device can be read neither twice nor to a known end.
#include <sys/stat.h>

#include <string>

namespace kestrel::platform {

struct SourceFile {
  int fd = -1;              // open for reading (blocking reads), or -1
  int error = 0;            // errno when the open failed (EISDIR for a folder)
  bool notRegular = false;  // it exists but is a FIFO, a device or a socket (fd is -1)
  struct stat st {};        // its status when fd is open
};

// The caller closes fd.
SourceFile OpenSourceFile(const std::string& path);

}  // namespace kestrel::platform
