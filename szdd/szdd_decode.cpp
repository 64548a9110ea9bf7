// The decoder keeps its output in one linear buffer whose first 4096 bytes are the history (the ring's
// content in stream order), so a match is a plain copy from a distance of 1 to 4096 bytes back. When
// the buffer fills, the new bytes go to the writer and the last 4096 move to the front.
#include <bit>
#include <cstring>
#include <memory>

#include "szdd/szdd.h"
#include "szdd/szdd_format.h"

namespace kestrel::szdd {

namespace {

using namespace format;

constexpr size_t kInSize = size_t{1} << 15;
constexpr size_t kInSlack = 32;  // a literal is copied as 24 bytes from the input
// A process that expands one file pays for every page of its buffers that it touches, so the output
// goes out 256 KiB at a time for the first 16 MiB, and only then 1 MiB at a time, which is faster
// for long outputs (here: 256 KiB was 5 to 18 % faster than 1 MiB as a whole process on 4 to 9 MB,
// and 7 % slower on 150 MB; 32 KiB of input a read was faster than 64 KiB on the small ones).
constexpr size_t kFirstChunk = size_t{1} << 18;
constexpr size_t kLaterChunk = size_t{1} << 20;
constexpr uint64_t kFirstChunksUntil = uint64_t{16} << 20;
constexpr size_t kOutSlack = kMaxGroupOutput + 64;
constexpr size_t kOutSize = kRingSize + kLaterChunk + kOutSlack;
// Room a group needs at the output pointer: its bytes plus the overshoot of the fixed-size copies.
constexpr size_t kGroupRoom = kMaxGroupOutput + 32;

[[noreturn]] void Truncated() { throw CodecError(Error::TruncatedData, "the SZDD data ends before its declared length"); }

class Decoder {
 public:
  Decoder(const ReadFn& read, const WriteFn& write)
      : read_(read), write_(write), in_(new uint8_t[kInSize + kInSlack]()), out_(new uint8_t[kOutSize]) {
    std::memset(out_.get(), kRingFill, kRingSize);
    next_ = end_ = in_.get();
  }

  void Run(uint64_t length) {
    uint8_t* const base = out_.get();
    uint8_t* o = base + kRingSize;
    uint64_t left = length;
    while (left) {
      if (static_cast<size_t>(end_ - next_) < kMaxGroupBytes && !eof_) Refill();
      if (static_cast<size_t>(base + outSize_ - o) < kGroupRoom) o = Flush(o);
      const size_t inAvail = static_cast<size_t>(end_ - next_);
      // Whole groups that can neither run out of input, nor pass the declared length, nor the buffer.
      size_t groups = inAvail / kMaxGroupBytes;
      groups = std::min<uint64_t>(groups, left / kMaxGroupOutput);
      groups = std::min(groups, static_cast<size_t>(base + outSize_ - o - kGroupRoom) / kMaxGroupOutput + 1);
      if (groups) {
        uint8_t* const start = o;
        o = FastGroups(o, groups);
        left -= static_cast<uint64_t>(o - start);
      } else {
        o = CheckedGroup(o, left);
      }
    }
    Flush(o);
  }

 private:
  uint32_t RingAt(const uint8_t* o) const { return RingOf(static_cast<uint64_t>(o - out_.get()) + shifted_); }

  // Distance back from the write position to ring position p: 1 to 4096 (4096 when p is the write
  // position itself, which still holds the byte written 4096 bytes ago).
  static uint32_t Distance(uint32_t w, uint32_t p) { return ((w - p - 1) & kRingMask) + 1; }

  uint8_t* FastGroups(uint8_t* o, size_t groups) {
    const uint8_t* ip = next_;
    const uint32_t bias = static_cast<uint32_t>(shifted_ - reinterpret_cast<uintptr_t>(out_.get()) -
                                                (kRingSize - kRingStart));
    while (groups--) {
      uint32_t control = *ip++;
      if (control == 0xFF) {  // eight literals
        std::memcpy(o, ip, 8);
        o += 8;
        ip += 8;
        continue;
      }
      // Each turn copies the run of literals up to the next match (as one 8-byte copy), then
      // the match: one branch per match rather than one per item.
      uint32_t left = kGroupItems;
      for (;;) {
        const size_t literals = static_cast<size_t>(std::countr_one(control));  // at most left
        std::memcpy(o, ip, 8);
        o += literals;
        ip += literals;
        left -= static_cast<uint32_t>(literals);
        if (left == 0) break;
        control >>= literals + 1;
        const uint32_t lo = ip[0], hi = ip[1];
        ip += 2;
        const uint32_t p = lo | (hi & 0xF0) << 4;
        const uint32_t len = (hi & 0x0F) + kMinMatch;
        const uint32_t w = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(o)) + bias;  // masked in Distance
        CopyMatch(o, Distance(w, p));
        o += len;
        if (--left == 0) break;
      }
    }
    next_ = ip;
    return o;
  }

  // Copies a match (3 to 18 bytes) from d bytes back, as a byte-by-byte copy would, in fixed-size
  // pieces: each piece reads only bytes already in place. Writes 24 bytes whatever len is.
  static void CopyMatch(uint8_t* o, uint32_t d) {
    const uint8_t* src = o - d;
    if (d >= 8) {
      std::memcpy(o, src, 8);
      std::memcpy(o + 8, src + 8, 8);
      std::memcpy(o + 16, src + 16, 8);
    } else if (d == 1) {
      std::memset(o, *src, 24);
    } else {
      // The first 8 bytes one by one; after them the pattern repeats at a multiple of d that is at
      // least 8, so the rest goes in 8-byte pieces. The bytes past len are written again later.
      static constexpr uint8_t kStep[8] = {0, 8, 8, 9, 8, 10, 12, 14};  // d * ceil(8 / d)
      for (uint32_t t = 0; t < 8; ++t) o[t] = src[t];
      const uint32_t step = kStep[d];
      std::memcpy(o + 8, o + 8 - step, 8);
      std::memcpy(o + 16, o + 16 - step, 8);
    }
  }

  // One group near the end of the input or of the declared length: every byte is checked.
  uint8_t* CheckedGroup(uint8_t* o, uint64_t& left) {
    if (next_ == end_) Truncated();
    uint32_t control = *next_++;
    for (uint32_t k = 0; k < kGroupItems && left; ++k, control >>= 1) {
      if (control & 1) {
        if (next_ == end_) Truncated();
        *o++ = *next_++;
        --left;
        continue;
      }
      if (end_ - next_ < 2) Truncated();
      const uint32_t p = next_[0] | (next_[1] & 0xF0) << 4;
      uint32_t len = (next_[1] & 0x0F) + kMinMatch;
      next_ += 2;
      if (len > left) len = static_cast<uint32_t>(left);
      const uint8_t* src = o - Distance(RingAt(o), p);
      for (uint32_t t = 0; t < len; ++t) o[t] = src[t];
      o += len;
      left -= len;
    }
    return o;
  }

  // Tops the input up to at least one whole group unless the stream ends.
  void Refill() {
    const size_t have = static_cast<size_t>(end_ - next_);
    std::memmove(in_.get(), next_, have);
    next_ = in_.get();
    end_ = next_ + have;
    while (static_cast<size_t>(end_ - next_) < kMaxGroupBytes) {
      const size_t got = read_(const_cast<uint8_t*>(end_), kInSize - static_cast<size_t>(end_ - next_));
      if (got == 0) {
        eof_ = true;
        return;
      }
      end_ += got;
    }
  }

  // Writes the bytes after the history and keeps the last 4096 as the new history.
  uint8_t* Flush(uint8_t* o) {
    uint8_t* const base = out_.get();
    const size_t produced = static_cast<size_t>(o - base) - kRingSize;
    if (produced == 0) return o;
    write_(base + kRingSize, produced);
    std::memmove(base, o - kRingSize, kRingSize);
    shifted_ += produced;
    if (shifted_ >= kFirstChunksUntil) outSize_ = kOutSize;
    return base + kRingSize;
  }

  const ReadFn& read_;
  const WriteFn& write_;
  std::unique_ptr<uint8_t[]> in_;
  std::unique_ptr<uint8_t[]> out_;
  const uint8_t* next_ = nullptr;
  const uint8_t* end_ = nullptr;
  bool eof_ = false;
  uint64_t shifted_ = 0;  // bytes the output buffer has moved by since the start
  size_t outSize_ = kRingSize + kFirstChunk + kOutSlack;  // the part of the buffer in use
};

}  // namespace

void DecodeBody(const Header& h, const ReadFn& read, const WriteFn& write) {
  if (h.mode != 'A') throw CodecError(Error::BadMode, "unknown SZDD compression mode");
  if (h.length == 0) return;
  Decoder(read, write).Run(h.length);
}

Header Decode(const ReadFn& read, const WriteFn& write) {
  uint8_t head[kHeaderSize];
  size_t got = 0;
  while (got < kHeaderSize) {
    const size_t n = read(head + got, kHeaderSize - got);
    if (n == 0) break;
    got += n;
  }
  const Header h = ParseHeader(head, got);
  DecodeBody(h, read, write);
  return h;
}

}  // namespace kestrel::szdd
