/*
 * Moves bytes through one buffer per object and goes around it for large requests only while it is
 * empty, which keeps the bytes in order. Written data may stay in memory until Flush.
 */
#include "platform/linux/lz_fd_io.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/linux/lz_expand.h"

namespace kestrel::platform {

FdReader::FdReader(int fd) : fd_(fd), buffer_(new uint8_t[kIoBufferSize]) {}

size_t FdReader::ReadSome(uint8_t* buf, size_t n) {
  for (;;) {
    ssize_t k = ::read(fd_, buf, n);
    if (k >= 0) return static_cast<size_t>(k);
    if (errno != EINTR) throw IoFailure{IoFailure::Read, errno};
  }
}

size_t FdReader::Read(uint8_t* buf, size_t n) {
  if (n == 0) return 0;
  if (begin_ == end_) {
    if (n >= kDirectIoSize) return ReadSome(buf, n);
    begin_ = 0;
    end_ = ReadSome(buffer_.get(), kIoBufferSize);
    if (end_ == 0) return 0;
  }
  // Only buffered bytes are handed out, so the result may be below n: with 10 left, a request for
  // 100 gets 10.
  size_t k = std::min(n, end_ - begin_);
  std::memcpy(buf, buffer_.get() + begin_, k);
  begin_ += k;
  return k;
}

FdWriter::FdWriter(int fd) : fd_(fd), buffer_(new uint8_t[kIoBufferSize]) {}

void FdWriter::WriteAll(const uint8_t* buf, size_t n) {
  while (n) {
    ssize_t k = ::write(fd_, buf, n);
    if (k < 0) {
      if (errno == EINTR) continue;
      throw IoFailure{IoFailure::Write, errno};
    }
    if (k == 0) throw IoFailure{IoFailure::Write, EIO};
    buf += k;
    n -= static_cast<size_t>(k);
  }
}

void FdWriter::Write(const uint8_t* buf, size_t n) {
  if (used_ + n > kIoBufferSize) Flush();
  if (used_ == 0 && n >= kDirectIoSize) return WriteAll(buf, n);
  // The bytes fit here: either there was room, or the buffer is empty and n is below
  // kDirectIoSize.
  std::memcpy(buffer_.get() + used_, buf, n);
  used_ += n;
}

void FdWriter::Flush() {
  size_t n = used_;
  used_ = 0;  // a failed flush leaves nothing to write again
  WriteAll(buffer_.get(), n);
}

}  // namespace kestrel::platform
