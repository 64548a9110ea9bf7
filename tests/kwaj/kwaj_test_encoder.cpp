// Test encoders for the KWAJ methods: greedy LZ77 for methods 2 and 3, Huffman code lengths from
// the symbols' counts for method 3, zlib's raw deflate for method 4.
#include "tests/kwaj/kwaj_test_encoder.h"

#include <zlib.h>

#include <algorithm>
#include <functional>
#include <queue>
#include <stdexcept>

#include "kwaj/sz_variant.h"

namespace kestrel::kwaj::testing {
namespace {

// Appends the low 16 bits of v, low byte first: 0x1234 goes out as 34 12. A 32-bit length takes
// two calls, low half first.
void Le16(Bytes& out, unsigned v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

// The longest match for input[at..] among the previous window bytes: {length, distance back}.
std::pair<size_t, size_t> LongestMatch(const Bytes& input, size_t at, size_t window, size_t most) {
  // Nearer distances come first and a later one wins only when strictly longer, so ties go to the
  // smallest distance. With nothing matched both stay 0. Lengths of 1 or 2 can come back; the
  // callers discard them.
  size_t best = 0, back = 0;
  for (size_t d = 1; d <= std::min(at, window); ++d) {
    // n may run past d, so a match can overlap the bytes it produces: in "aaaa" at index 1,
    // distance 1 matches 3 bytes.
    size_t n = 0;
    while (n < most && at + n < input.size() && input[at + n] == input[at + n - d]) ++n;
    if (n > best) best = n, back = d;
    if (best == most) break;
  }
  return {best, back};
}

// Packs bits into bytes, highest bit first; acc_ holds the count_ bits of the unfinished byte.
// Finish fills that byte up with zero bits, so 101 alone becomes 0xA0.
class BitWriter {
 public:
  void Put(unsigned value, int n) {
    for (int i = n - 1; i >= 0; --i) {
      acc_ = static_cast<uint8_t>(acc_ << 1 | (value >> i & 1));
      if (++count_ == 8) bytes_.push_back(acc_), acc_ = 0, count_ = 0;
    }
  }
  Bytes Finish() {
    if (count_ > 0) bytes_.push_back(static_cast<uint8_t>(acc_ << (8 - count_)));
    return bytes_;
  }

 private:
  Bytes bytes_;
  uint8_t acc_ = 0;
  int count_ = 0;
};

// Huffman code lengths (at most 15) for counts; every symbol gets a code.
std::vector<uint8_t> CodeLengths(std::vector<size_t> counts) {
  // Each round builds a Huffman tree by joining the two lightest nodes until one is left; a
  // symbol's length is its number of steps up to the root, whose parent is -1. Counts {3, 0, 0}
  // weigh 4, 1, 1: the ones join to 2, then with 4 to 6, giving lengths 1, 2, 2.
  for (;;) {
    using Node = std::pair<size_t, int>;  // weight, node index
    std::priority_queue<Node, std::vector<Node>, std::greater<>> queue;
    std::vector<int> parent(counts.size() * 2, -1);
    for (size_t s = 0; s < counts.size(); ++s) queue.push({counts[s] + 1, static_cast<int>(s)});
    int next = static_cast<int>(counts.size());
    while (queue.size() > 1) {
      auto a = queue.top();
      queue.pop();
      auto b = queue.top();
      queue.pop();
      parent[a.second] = parent[b.second] = next;
      queue.push({a.first + b.first, next++});
    }
    std::vector<uint8_t> lengths(counts.size());
    bool fits = true;
    for (size_t s = 0; s < counts.size(); ++s) {
      int depth = 0;
      for (int n = static_cast<int>(s); parent[n] >= 0; n = parent[n]) ++depth;
      lengths[s] = static_cast<uint8_t>(depth);
      fits = fits && depth <= 15;
    }
    // The retries end: halving brings all counts to 0 at last, and 256 equal weights make a tree
    // just 8 deep.
    if (fits) return lengths;
    for (auto& c : counts) c /= 2;  // flatter counts give shallower trees
  }
}

// Canonical codes for lengths, shorter codes first, symbols in order within a length.
std::vector<unsigned> CanonicalCodes(const std::vector<uint8_t>& lengths) {
  unsigned count[17] = {}, next[17] = {};
  for (auto n : lengths) ++count[n];
  count[0] = 0;
  unsigned code = 0;
  // The first code of length n follows the last of length n - 1, with a zero bit added. Lengths
  // {1, 2, 2} give next[1] = 0 and next[2] = (0 + 1) << 1 = 2, so the codes are 0, 10 and 11.
  for (int n = 1; n <= 16; ++n) next[n] = code = (code + count[n - 1]) << 1;
  std::vector<unsigned> codes(lengths.size());
  for (size_t s = 0; s < lengths.size(); ++s)
    if (lengths[s]) codes[s] = next[lengths[s]]++;
  return codes;
}

// Type 0 writes nothing, as its lengths are fixed. The others start with the first length in 4
// bits; types 1 and 2 then code each length by its change from the one before, c, with 11
// announcing a full 4-bit length. In type 1, lengths 4, 4, 5, 3 become 0100, 0, 10, 11 0011.
void WriteLengths(BitWriter& bits, unsigned type, const std::vector<uint8_t>& lengths) {
  int c = lengths[0];
  if (type != 0) bits.Put(lengths[0], 4);
  for (size_t i = 1; i < lengths.size(); ++i) {
    int n = lengths[i];
    if (type == 1) {
      if (n == c)
        bits.Put(0, 1);
      else if (n == c + 1)
        bits.Put(2, 2);
      else
        bits.Put(3, 2), bits.Put(n, 4);
    } else if (type == 2) {
      if (n >= c - 1 && n <= c + 1)
        bits.Put(n - c + 1, 2);
      else
        bits.Put(3, 2), bits.Put(n, 4);
    } else if (type == 3) {
      bits.Put(n, 4);
    }
    c = n;
  }
  if (type == 3) return;
}

struct Table {
  std::vector<uint8_t> lengths;
  std::vector<unsigned> codes;
  void Put(BitWriter& bits, unsigned symbol) const { bits.Put(codes[symbol], lengths[symbol]); }
};

Table MakeTable(unsigned type, const std::vector<size_t>& counts) {
  Table t;
  if (type == 0) {
    // The smallest width that can number all the symbols: 4 bits for 16, 8 for 256. With equal
    // lengths, a symbol's canonical code is its own number.
    int width = 0;
    while ((size_t{1} << width) < counts.size()) ++width;
    t.lengths.assign(counts.size(), static_cast<uint8_t>(width));
  } else {
    t.lengths = CodeLengths(counts);
  }
  t.codes = CanonicalCodes(t.lengths);
  return t;
}

// One LZH item: a match (length 3 to 17, distance 1 to 4095) or a literal run (1 to 32 bytes).
struct Item {
  size_t length, back;  // back 0: a literal run of input[at, at + length)
  size_t at;
};

std::vector<Item> LzhItems(const Bytes& input) {
  std::vector<Item> items;
  size_t at = 0;
  while (at < input.size()) {
    auto [length, back] = LongestMatch(input, at, 4095, 17);
    if (length >= 3) {
      items.push_back({length, back, at});
      at += length;
      continue;
    }
    // A byte without a usable match extends the open run; a match or a full run makes it start a
    // new one. 40 such bytes in a row give runs of 32 and 8, so a run under 32 is followed by a
    // match or the end, which EncodeLzh relies on.
    if (items.empty() || items.back().back != 0 || items.back().length == 32) items.push_back({0, 0, at});
    ++items.back().length;
    ++at;
  }
  return items;
}

}  // namespace

Bytes MakeHeader(uint16_t method, const HeaderFields& f, uint32_t expandedLength) {
  // The fields are gathered apart because the flags and the data offset stand before them in the
  // file but are known only once they are complete.
  Bytes fields;
  uint16_t flags = 0;
  if (f.length) {
    flags |= 0x01;
    Le16(fields, expandedLength & 0xFFFF);
    Le16(fields, expandedLength >> 16);
  }
  if (f.unknown1) flags |= 0x02, Le16(fields, *f.unknown1);
  if (f.unknown2) {
    flags |= 0x04;
    Le16(fields, static_cast<unsigned>(f.unknown2->size()));
    fields.insert(fields.end(), f.unknown2->begin(), f.unknown2->end());
  }
  for (auto [bit, text] : {std::pair{0x08, &f.name}, std::pair{0x10, &f.extension}}) {
    if (!*text) continue;
    flags |= bit;
    fields.insert(fields.end(), (*text)->begin(), (*text)->end());
    fields.push_back(0);
  }
  if (f.extraText) {
    flags |= 0x20;
    Le16(fields, static_cast<unsigned>(f.extraText->size()));
    fields.insert(fields.end(), f.extraText->begin(), f.extraText->end());
  }
  Bytes out = {'K', 'W', 'A', 'J', 0x88, 0xF0, 0x27, 0xD1};
  Le16(out, method);
  // Where the data starts: 14 fixed bytes (8 of signature and three 16-bit values) plus the
  // fields. With just the length present it is 18.
  Le16(out, static_cast<unsigned>(14 + fields.size()));
  Le16(out, flags);
  out.insert(out.end(), fields.begin(), fields.end());
  return out;
}

Bytes EncodeStored(const Bytes& input, uint8_t mask) {
  Bytes out(input);
  for (auto& b : out) b ^= mask;
  return out;
}

Bytes EncodeLzss(const Bytes& input) {
  Bytes out;
  size_t at = 0, ring = 4096 - 18;  // the ring position that input[0] is written to
  while (at < input.size()) {
    // The control byte is kept by index, since out may move as it grows. It covers up to eight
    // items, lowest bit first: 1 for a literal byte, 0 for a two-byte match.
    size_t control = out.size();
    out.push_back(0);
    for (int bit = 0; bit < 8 && at < input.size(); ++bit) {
      auto [length, back] = LongestMatch(input, at, 4096 - 18, 18);
      if (length < 3) {
        out[control] |= static_cast<uint8_t>(1 << bit);
        out.push_back(input[at++]);
        continue;
      }
      // A match is stored as its ring position, not its distance. With at and back both 10, from
      // is 4078 (0xFEE), and a length of 5 gives the bytes EE F2: F is the top of the position, 2
      // the length less 3.
      size_t from = (ring + at - back) & 4095;
      out.push_back(static_cast<uint8_t>(from));
      out.push_back(static_cast<uint8_t>((from >> 4 & 0xF0) | (length - 3)));
      at += length;
    }
  }
  return out;
}

Bytes EncodeLzh(const Bytes& input, const std::vector<unsigned>& types) {
  auto items = LzhItems(input);
  // The first pass counts symbols. It must follow the same afterRun rule as the writing pass, or
  // the code lengths would be fitted to other data than what is written.
  std::vector<size_t> m1(16), m2(16), runs(32), dist(64), lits(256);
  bool afterRun = false;
  for (auto& it : items) {
    auto& m = afterRun ? m2 : m1;
    if (it.back) {
      ++m[it.length - 2], ++dist[it.back >> 6];
      afterRun = false;
    } else {
      ++m[0], ++runs[it.length - 1];
      for (size_t i = 0; i < it.length; ++i) ++lits[input[it.at + i]];
      // After a run under 32 bytes a match must follow, so the second table takes over. A full run
      // may be followed by another run and stays with the first.
      afterRun = it.length != 32;
    }
  }
  const Table tables[5] = {MakeTable(types[0], m1), MakeTable(types[1], m2), MakeTable(types[2], runs),
                           MakeTable(types[3], dist), MakeTable(types[4], lits)};
  BitWriter bits;
  // Five 4-bit types and 4 zero bits fill three bytes, ahead of the code lengths and the items.
  for (int i = 0; i < 5; ++i) bits.Put(types[i], 4);
  bits.Put(0, 4);
  for (int i = 0; i < 5; ++i) WriteLengths(bits, types[i], tables[i].lengths);
  afterRun = false;
  for (auto& it : items) {
    const Table& m = afterRun ? tables[1] : tables[0];
    if (it.back) {
      m.Put(bits, static_cast<unsigned>(it.length - 2));
      // The upper six bits of the distance are coded and the lower six written plain: 1000 becomes
      // symbol 15 and the value 40.
      tables[3].Put(bits, static_cast<unsigned>(it.back >> 6));
      bits.Put(it.back & 63, 6);
      afterRun = false;
    } else {
      m.Put(bits, 0);
      tables[2].Put(bits, static_cast<unsigned>(it.length - 1));
      for (size_t i = 0; i < it.length; ++i) tables[4].Put(bits, input[it.at + i]);
      afterRun = it.length != 32;
    }
  }
  return bits.Finish();
}

Bytes EncodeMsZip(const Bytes& input) {
  Bytes out;
  for (size_t at = 0; at < input.size(); at += 32768) {
    size_t n = std::min<size_t>(32768, input.size() - at);
    z_stream z{};
    // Each block is a complete deflate stream; the negative window size leaves out zlib's header
    // and checksum.
    if (deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("zlib");
    size_t historyStart = at >= 32768 ? at - 32768 : 0;
    // The 32768 bytes before the block serve as its dictionary, so matches can reach back into
    // them and a decoder must keep its window from block to block.
    if (at > 0) deflateSetDictionary(&z, input.data() + historyStart, static_cast<uInt>(at - historyStart));
    Bytes block(deflateBound(&z, n) + 16);
    z.next_in = const_cast<Bytef*>(input.data() + at);
    z.avail_in = static_cast<uInt>(n);
    z.next_out = block.data();
    z.avail_out = static_cast<uInt>(block.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("zlib deflate");
    block.resize(block.size() - z.avail_out);
    deflateEnd(&z);
    Le16(out, static_cast<unsigned>(block.size() + 2));
    out.push_back('C');
    out.push_back('K');
    out.insert(out.end(), block.begin(), block.end());
  }
  return out;
}

Bytes MakeFile(uint16_t method, const Bytes& input, const HeaderFields& fields, const std::vector<unsigned>& types) {
  Bytes out = MakeHeader(method, fields, static_cast<uint32_t>(input.size()));
  Bytes data;
  switch (method) {
    case 0: data = EncodeStored(input, 0x00); break;
    case 1: data = EncodeStored(input, 0xFF); break;
    case 2: data = EncodeLzss(input); break;
    case 3: data = EncodeLzh(input, types); break;
    case 4: data = EncodeMsZip(input); break;
    default: throw std::invalid_argument("method");
  }
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

Bytes MakeSzFile(const Bytes& input, uint32_t length) {
  Bytes file(sz::kMagic, sz::kMagic + sizeof sz::kMagic);
  // length is written as given, low byte first, and need not be the size of input: 777 becomes 09
  // 03 00 00 whatever the body holds.
  for (int shift : {0, 8, 16, 24}) file.push_back(static_cast<uint8_t>(length >> shift));
  Bytes body = EncodeLzss(input);
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

}  // namespace kestrel::kwaj::testing
