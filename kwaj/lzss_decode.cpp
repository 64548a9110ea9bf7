// Method 2: the LZSS of SZDD files, but with the ring's first write at 4078. Control bytes are read
// low bit first: 1 a literal, 0 a match of a 12-bit ring position and a length of 3 to 18.
#include <array>

#include "kwaj/method_decoders.h"

namespace kestrel::kwaj {

void DecodeLzss(ByteSource& in, LimitedSink& out) {
  std::array<uint8_t, 4096> ring;
  ring.fill(' ');
  unsigned pos = 4096 - 18;
  while (!out.Full()) {
    int control = in.Next();
    if (control < 0) return;
    for (int bit = 0; bit < 8 && !out.Full(); ++bit) {
      int first = in.Next();
      if (first < 0) return;  // the last control byte's unused items
      if (control >> bit & 1) {
        ring[pos] = static_cast<uint8_t>(first);
        out.Put(ring[pos]);
        pos = (pos + 1) & 4095;
        continue;
      }
      int second = in.Next();
      if (second < 0) throw CodecError(Error::TruncatedData, "the data ends inside a match");
      unsigned from = static_cast<unsigned>(first) | (static_cast<unsigned>(second) & 0xF0) << 4;
      for (int n = (second & 0x0F) + 3; n > 0 && !out.Full(); --n) {
        ring[pos] = ring[from];
        out.Put(ring[pos]);
        pos = (pos + 1) & 4095;
        from = (from + 1) & 4095;
      }
    }
  }
}

}  // namespace kestrel::kwaj
