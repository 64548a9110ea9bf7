// The SZ variant: its header, then KWAJ method 2's decoder cut at the declared length.
#include "kwaj/sz_variant.h"

#include <cstring>

#include "kwaj/method_decoders.h"

namespace kestrel::kwaj::sz {

bool HasMagic(const uint8_t* p, size_t n) { return n >= sizeof kMagic && std::memcmp(p, kMagic, sizeof kMagic) == 0; }

uint32_t ParseLength(const uint8_t* p, size_t n) {
  if (!HasMagic(p, n)) throw CodecError(Error::WrongMagic, "not an SZ file");
  if (n < kHeaderSize) throw CodecError(Error::TruncatedHeader, "the SZ header is cut short");
  return p[8] | p[9] << 8 | p[10] << 16 | static_cast<uint32_t>(p[11]) << 24;
}

void DecodeBody(uint32_t length, const szdd::ReadFn& read, const szdd::WriteFn& write) {
  ByteSource in(read);
  LimitedSink out(write, length);
  DecodeLzss(in, out);
  out.Finish();
}

}  // namespace kestrel::kwaj::sz
