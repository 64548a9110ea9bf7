// KWAJ decoding: the header, then the method's decoder into a sink cut at the declared length.
#include "kwaj/kwaj.h"
#include "kwaj/method_decoders.h"

namespace kestrel::kwaj {

void DecodeBody(const Header& h, const szdd::ReadFn& read, const szdd::WriteFn& write) {
  ByteSource in(read);
  LimitedSink out(write, h.length);
  switch (static_cast<Method>(h.method)) {
    case Method::Stored: DecodeStored(in, out, 0x00); break;
    case Method::Xor: DecodeStored(in, out, 0xFF); break;
    case Method::Lzss: DecodeLzss(in, out); break;
    case Method::Lzh: DecodeLzh(in, out); break;
    case Method::MsZip: DecodeMsZip(in, out); break;
    default: throw CodecError(Error::UnknownMethod, "an unknown KWAJ compression method");
  }
  out.Finish();
}

Header Decode(const szdd::ReadFn& read, const szdd::WriteFn& write) {
  Header h = ReadHeader(read);
  DecodeBody(h, read, write);
  return h;
}

}  // namespace kestrel::kwaj
