#pragma once
// Buffered reading and writing of file descriptors for the codec's reader and writer functions.
// Failures throw IoFailure with errno. Small requests go through a buffer, large ones straight to
// the descriptor (no copy), so the cost per call stays low whatever sizes the codec asks for.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "szdd/szdd.h"

namespace kestrel::platform {

inline constexpr size_t kIoBufferSize = 256 * 1024;
inline constexpr size_t kDirectIoSize = 32 * 1024;  // requests this large bypass the buffer

class FdReader {
 public:
  explicit FdReader(int fd);  // throws std::bad_alloc
  size_t Read(uint8_t* buf, size_t n);
  szdd::ReadFn Fn() {
    return [this](uint8_t* buf, size_t n) { return Read(buf, n); };
  }

 private:
  size_t ReadSome(uint8_t* buf, size_t n);  // one read(2), retried on EINTR
  int fd_;
  std::unique_ptr<uint8_t[]> buffer_;
  size_t begin_ = 0, end_ = 0;
};

class FdWriter {
 public:
  explicit FdWriter(int fd);  // throws std::bad_alloc
  void Write(const uint8_t* buf, size_t n);
  // Writes what is buffered; call once at the end.
  void Flush();
  szdd::WriteFn Fn() {
    return [this](const uint8_t* buf, size_t n) { Write(buf, n); };
  }

 private:
  void WriteAll(const uint8_t* buf, size_t n);
  int fd_;
  std::unique_ptr<uint8_t[]> buffer_;
  size_t used_ = 0;
};

}  // namespace kestrel::platform
