// Method 3: LZ77 over a 4096-byte ring of spaces (first write at 0) with five Huffman tables, whose
// code lengths come first, each in one of four encodings named by a 4-bit type. Then items: a match
// length (table 1, or table 2 right after a literal run shorter than 32), 0 meaning a literal run of
// 1 to 32 bytes instead; a match's distance back is a symbol of the distance table and 6 more bits.
#include <array>
#include <vector>

#include "kwaj/huffman_table.h"
#include "kwaj/method_decoders.h"

namespace kestrel::kwaj {
namespace {

unsigned Bits(BitReader& bits, int n) {
  unsigned v;
  if (!bits.Read(n, &v)) throw CodecError(Error::TruncatedData, "the data ends inside the Huffman tables");
  return v;
}

uint8_t CheckedLength(int n) {
  if (n < 0 || n > 16) throw CodecError(Error::BadData, "a Huffman code length out of range");
  return static_cast<uint8_t>(n);
}

// The code lengths of count symbols in encoding type: 0 all equal (count's bit width), 1 and 2
// changes from the previous length, 3 four bits each.
std::vector<uint8_t> ReadLengths(BitReader& bits, unsigned type, size_t count) {
  std::vector<uint8_t> lengths(count);
  switch (type) {
    case 0: {
      int width = 0;
      while ((size_t{1} << width) < count) ++width;
      lengths.assign(count, static_cast<uint8_t>(width));
      return lengths;
    }
    case 1: {
      int c = static_cast<int>(Bits(bits, 4));
      lengths[0] = CheckedLength(c);
      for (size_t i = 1; i < count; ++i) {
        if (Bits(bits, 1) == 1) c = Bits(bits, 1) == 0 ? c + 1 : static_cast<int>(Bits(bits, 4));
        lengths[i] = CheckedLength(c);
      }
      return lengths;
    }
    case 2: {
      int c = static_cast<int>(Bits(bits, 4));
      lengths[0] = CheckedLength(c);
      for (size_t i = 1; i < count; ++i) {
        unsigned change = Bits(bits, 2);
        c = change == 3 ? static_cast<int>(Bits(bits, 4)) : c + static_cast<int>(change) - 1;
        lengths[i] = CheckedLength(c);
      }
      return lengths;
    }
    case 3:
      for (auto& n : lengths) n = static_cast<uint8_t>(Bits(bits, 4));
      return lengths;
    default: throw CodecError(Error::BadData, "an unknown Huffman table encoding");
  }
}

class Ring {
 public:
  Ring() { bytes_.fill(' '); }
  void Put(uint8_t b, LimitedSink& out) {
    bytes_[pos_] = b;
    pos_ = (pos_ + 1) & 4095;
    out.Put(b);
  }
  uint8_t Back(unsigned distance) const { return bytes_[(pos_ - distance) & 4095]; }

 private:
  std::array<uint8_t, 4096> bytes_;
  unsigned pos_ = 0;
};

}  // namespace

void DecodeLzh(ByteSource& in, LimitedSink& out) {
  BitReader bits(in);
  unsigned types[6];
  for (auto& t : types) t = Bits(bits, 4);  // the sixth only keeps the tables byte-aligned
  const HuffmanTable matchLength(ReadLengths(bits, types[0], 16));
  const HuffmanTable matchLengthAfterRun(ReadLengths(bits, types[1], 16));
  const HuffmanTable runLength(ReadLengths(bits, types[2], 32));
  const HuffmanTable distance(ReadLengths(bits, types[3], 64));
  const HuffmanTable literal(ReadLengths(bits, types[4], 256));
  Ring ring;
  bool afterRun = false;
  // The data has no end mark: it ends where its last whole item does, the rest of the last byte
  // being padding. An item cut by the end of the data is not written.
  while (!out.Full()) {
    unsigned length;
    if (!(afterRun ? matchLengthAfterRun : matchLength).Read(bits, &length)) return;
    if (length > 0) {
      unsigned high, low;
      if (!distance.Read(bits, &high) || !bits.Read(6, &low)) return;
      unsigned back = high << 6 | low;
      for (unsigned n = length + 2; n > 0 && !out.Full(); --n) ring.Put(ring.Back(back), out);
      afterRun = false;
      continue;
    }
    unsigned run;
    if (!runLength.Read(bits, &run)) return;
    ++run;
    for (unsigned n = 0; n < run && !out.Full(); ++n) {
      unsigned c;
      if (!literal.Read(bits, &c)) return;
      ring.Put(static_cast<uint8_t>(c), out);
    }
    afterRun = run != 32;
  }
}

}  // namespace kestrel::kwaj
