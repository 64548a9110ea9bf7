// Methods 0 and 1: the data as it is, or with every byte inverted.
#include "kwaj/method_decoders.h"

namespace kestrel::kwaj {

void DecodeStored(ByteSource& in, LimitedSink& out, uint8_t mask) {
  const uint8_t* p;
  while (!out.Full()) {
    size_t n = in.Take(&p, 64 * 1024);
    if (n == 0) return;
    for (size_t i = 0; i < n && !out.Full(); ++i) out.Put(p[i] ^ mask);
  }
}

}  // namespace kestrel::kwaj
