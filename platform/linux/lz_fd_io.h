#pragma once
// Buffered reading and writing of file descriptors for the codec's reader and writer functions.
// Failures throw IoFailure with errno. Small requests go through a buffer, large ones straight to
// the descriptor (no copy), so the cost per call stays low whatever sizes the codec asks for.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "szdd/szdd.h"

namespace kestrel::platform {

inline constexpr size_t kIoBufferSize = 256 * 1024;   // the writer's
inline constexpr size_t kReadBufferSize = 64 * 1024;  // the reader's: small reads are headers, mostly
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

// Writing at the end of a regular file, FdWriter reserves the file's space ahead of the writes
// (fallocate, keeping the size), in steps that grow with what has been written: the file system
// then allocates in large pieces rather than page by page, a quarter of the cost of writing a new
// file here. Flush gives back what was reserved past the end. Where the system cannot reserve (a
// pipe, a device, a file system without it), writes go on as they are.
class FdWriter {
 public:
  explicit FdWriter(int fd);  // throws std::bad_alloc
  // How many bytes are still to come, when known, before the first write: the first reservation is
  // then that size (up to the largest step) instead of the smallest step, so that nothing is given
  // back; under 1 MiB nothing is reserved.
  void Expect(uint64_t bytes) { expected_ = static_cast<int64_t>(bytes); }
  void Write(const uint8_t* buf, size_t n);
  // Writes what is buffered and gives back the space reserved past the end; call once at the end.
  void Flush();
  szdd::WriteFn Fn() {
    return [this](const uint8_t* buf, size_t n) { Write(buf, n); };
  }

 private:
  void WriteAll(const uint8_t* buf, size_t n);
  void Drain();            // writes what is buffered
  void Reserve(size_t n);  // before n more bytes go to the descriptor
  void GiveBackReserve();
  int fd_;
  std::unique_ptr<uint8_t[]> buffer_;
  size_t used_ = 0;
  bool reserving_ = true;  // until the first refusal
  int64_t start_ = 0;      // the descriptor's offset at the first write
  int64_t at_ = -1;        // its offset now, once the first write has found it
  int64_t reserved_ = 0;   // the end of the space reserved
  int64_t expected_ = -1;  // the bytes announced by Expect, -1 when unknown
};

}  // namespace kestrel::platform
