/*
 * Converts the 14 header bytes to a Header and back. Parsing checks the magic, then the size, then
 * the mode, so the first mismatch decides which error is thrown.
 */
#include <algorithm>
#include <cstring>

#include "szdd/szdd.h"

namespace kestrel::szdd {

bool HasMagic(const uint8_t* p, size_t n) { return n >= sizeof kMagic && std::memcmp(p, kMagic, sizeof kMagic) == 0; }

Header ParseHeader(const uint8_t* p, size_t n) {
  // A short buffer that disagrees with the magic is not SZDD at all; one that agrees is cut short.
  if (std::memcmp(p, kMagic, std::min(n, sizeof kMagic)) != 0) throw CodecError(Error::NotSzdd, "not SZDD data");
  // The reads below, up to p[13], rely on this check.
  if (n < kHeaderSize) throw CodecError(Error::TruncatedHeader, "the SZDD header is cut short");
  Header h;
  h.mode = static_cast<char>(p[8]);
  if (h.mode != 'A') throw CodecError(Error::BadMode, "unknown SZDD compression mode");
  h.missingChar = p[9];
  // Each byte is widened before shifting, since 0x80 or more shifted by 24 would overflow int.
  // Bytes 00 01 00 00 give 256.
  h.length = static_cast<uint32_t>(p[10]) | static_cast<uint32_t>(p[11]) << 8 | static_cast<uint32_t>(p[12]) << 16 |
             static_cast<uint32_t>(p[13]) << 24;
  return h;
}

void WriteHeader(const Header& h, uint8_t out[kHeaderSize]) {
  std::memcpy(out, kMagic, sizeof kMagic);
  out[8] = static_cast<uint8_t>(h.mode);
  out[9] = h.missingChar;
  for (int i = 0; i < 4; ++i) out[10 + i] = static_cast<uint8_t>(h.length >> (8 * i));
}

}  // namespace kestrel::szdd
