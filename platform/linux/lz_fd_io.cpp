#include "platform/linux/lz_fd_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/linux/lz_expand.h"

namespace kestrel::platform {

FdReader::FdReader(int fd) : fd_(fd), buffer_(new uint8_t[kReadBufferSize]) {}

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
    end_ = ReadSome(buffer_.get(), kReadBufferSize);
    if (end_ == 0) return 0;
  }
  size_t k = std::min(n, end_ - begin_);
  std::memcpy(buf, buffer_.get() + begin_, k);
  begin_ += k;
  return k;
}

FdWriter::FdWriter(int fd) : fd_(fd), buffer_(new uint8_t[kIoBufferSize]) {}

namespace {

constexpr int64_t kLeastReserve = int64_t{8} << 20;
constexpr int64_t kMostReserve = int64_t{64} << 20;
// A known output smaller than this is written without a reservation, which would cost more than it
// saves (measured on ext4: break-even near 1 MiB).
constexpr int64_t kLeastWorthReserving = int64_t{1} << 20;

}  // namespace

void FdWriter::Reserve(size_t n) {
  if (at_ < 0) {
    if (expected_ >= 0 && expected_ < kLeastWorthReserving) reserving_ = false;
    if (!reserving_) return;
    struct stat st {};
    const off_t at = lseek(fd_, 0, SEEK_CUR);
    // Only at the end of a regular file: nothing after it to keep, no pipe or device.
    if (at < 0 || fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != at) {
      reserving_ = false;
      return;
    }
    start_ = at_ = reserved_ = at;
  }
  const int64_t end = at_ + static_cast<int64_t>(n);
  if (reserving_ && end > reserved_) {
    int64_t step = std::clamp(at_ - start_, kLeastReserve, kMostReserve);
    if (expected_ >= 0 && reserved_ == start_) step = std::min(expected_, kMostReserve);  // the first
    const int64_t length = std::max(end, at_ + step) - reserved_;
    if (fallocate(fd_, FALLOC_FL_KEEP_SIZE, reserved_, length) != 0) {
      reserving_ = false;  // refused or not supported: the writes report a full disk themselves
    } else {
      reserved_ += length;
    }
  }
  at_ = end;
}

void FdWriter::GiveBackReserve() {
  if (at_ < 0 || reserved_ <= at_) return;
  struct stat st {};
  // Cutting at the size the file has frees the blocks reserved past it; failing that, they stay.
  if (fstat(fd_, &st) == 0 && st.st_size == at_) (void)!ftruncate(fd_, st.st_size);
  reserved_ = at_;
}

void FdWriter::WriteAll(const uint8_t* buf, size_t n) {
  Reserve(n);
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
  if (used_ + n > kIoBufferSize) Drain();
  if (used_ == 0 && n >= kDirectIoSize) return WriteAll(buf, n);
  std::memcpy(buffer_.get() + used_, buf, n);
  used_ += n;
}

void FdWriter::Drain() {
  size_t n = used_;
  used_ = 0;  // a failed flush leaves nothing to write again
  WriteAll(buffer_.get(), n);
}

void FdWriter::Flush() {
  Drain();
  GiveBackReserve();
}

}  // namespace kestrel::platform
