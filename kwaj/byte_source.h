#pragma once
// Buffered input and length-limited output for the decoders: bytes one at a time from a reader, and
// bytes to a writer that stops at the declared length.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

#include "kwaj/kwaj.h"
#include "szdd/szdd.h"

namespace kestrel::kwaj {

class ByteSource {
 public:
  explicit ByteSource(const szdd::ReadFn& read) : read_(read) {}
  // The next byte, or -1 at the end of the data.
  int Next() {
    if (pos_ == end_ && !Refill()) return -1;
    return buf_[pos_++];
  }
  // Whether the data has ended (reads ahead when the buffer is empty).
  bool AtEnd() { return pos_ == end_ && !Refill(); }
  // Up to n buffered bytes at *p; 0 only at the end.
  size_t Take(const uint8_t** p, size_t n) {
    if (pos_ == end_ && !Refill()) return 0;
    size_t k = std::min(n, end_ - pos_);
    *p = buf_.data() + pos_;
    pos_ += k;
    return k;
  }

 private:
  bool Refill() {
    if (ended_) return false;
    end_ = read_(buf_.data(), buf_.size());
    pos_ = 0;
    ended_ = end_ == 0;
    return !ended_;
  }
  const szdd::ReadFn& read_;
  std::array<uint8_t, 64 * 1024> buf_;
  size_t pos_ = 0, end_ = 0;
  bool ended_ = false;
};

class LimitedSink {
 public:
  LimitedSink(const szdd::WriteFn& write, std::optional<uint32_t> limit) : write_(write), limit_(limit) {}
  ~LimitedSink() = default;
  // Whether the declared length has been written (never true without one).
  bool Full() const { return limit_ && written_ + used_ == *limit_; }
  void Put(uint8_t b) {
    buf_[used_++] = b;
    if (used_ == buf_.size()) Flush();
  }
  // Writes n bytes, cut at the declared length.
  void PutAll(const uint8_t* p, size_t n) {
    if (limit_) n = std::min<uint64_t>(n, *limit_ - written_ - used_);
    while (n > 0) {
      size_t k = std::min(n, buf_.size() - used_);
      std::memcpy(buf_.data() + used_, p, k);
      used_ += k;
      p += k;
      n -= k;
      if (used_ == buf_.size()) Flush();
    }
  }
  // Writes what is buffered. Throws TruncatedData when a declared length was not reached.
  void Finish() {
    Flush();
    if (limit_ && written_ != *limit_)
      throw CodecError(Error::TruncatedData, "the data ends before the declared length");
  }
  uint64_t Written() const { return written_ + used_; }

 private:
  void Flush() {
    if (used_) write_(buf_.data(), used_);
    written_ += used_;
    used_ = 0;
  }
  const szdd::WriteFn& write_;
  std::optional<uint32_t> limit_;
  std::array<uint8_t, 64 * 1024> buf_;
  size_t used_ = 0;
  uint64_t written_ = 0;
};

}  // namespace kestrel::kwaj
