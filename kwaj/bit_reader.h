#pragma once
// Bits from a byte source, most significant bit of each byte first.
#include <cstdint>

#include "kwaj/byte_source.h"

namespace kestrel::kwaj {

class BitReader {
 public:
  explicit BitReader(ByteSource& in) : in_(in) {}
  // Reads n (1 to 16) bits into *value; false when the data ends first (nothing is consumed then).
  bool Read(int n, unsigned* value) {
    if (!Fill(n)) return false;
    *value = static_cast<unsigned>(bits_ >> (64 - n));
    bits_ <<= n;
    count_ -= n;
    return true;
  }
  // Whether any bit is left.
  bool Empty() { return !Fill(1); }

 private:
  bool Fill(int n) {
    while (count_ < n) {
      int b = in_.Next();
      if (b < 0) return false;
      bits_ |= static_cast<uint64_t>(b) << (56 - count_);
      count_ += 8;
    }
    return true;
  }
  ByteSource& in_;
  uint64_t bits_ = 0;
  int count_ = 0;
};

}  // namespace kestrel::kwaj
