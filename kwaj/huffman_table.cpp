// Canonical Huffman codes, decoded a bit at a time: at each length the code is compared with the
// range of that length's codes.
#include "kwaj/huffman_table.h"

namespace kestrel::kwaj {

HuffmanTable::HuffmanTable(const std::vector<uint8_t>& lengths) {
  for (uint8_t n : lengths) {
    if (n > 16) throw CodecError(Error::BadData, "a Huffman code length over 16");
    ++counts_[n];
  }
  counts_[0] = 0;
  if (counts_ == std::array<uint16_t, 17>{}) return;
  int32_t left = 1;  // codes still free at the current length
  for (int n = 1; n <= 16; ++n) {
    left = left * 2 - counts_[n];
    if (left < 0) throw CodecError(Error::BadData, "a Huffman table with more codes than it can hold");
  }
  if (left != 0) throw CodecError(Error::BadData, "a Huffman table with unused codes");
  for (int n = 1; n <= 16; ++n)
    for (size_t s = 0; s < lengths.size(); ++s)
      if (lengths[s] == n) symbols_.push_back(static_cast<uint16_t>(s));
}

bool HuffmanTable::Read(BitReader& bits, unsigned* symbol) const {
  if (symbols_.empty()) throw CodecError(Error::BadData, "a symbol from an empty Huffman table");
  unsigned code = 0, first = 0, index = 0;
  for (int n = 1; n <= 16; ++n) {
    unsigned bit;
    if (!bits.Read(1, &bit)) return false;
    code |= bit;
    if (code - first < counts_[n]) {
      *symbol = symbols_[index + code - first];
      return true;
    }
    index += counts_[n];
    first = (first + counts_[n]) << 1;
    code <<= 1;
  }
  return false;  // not reached for a full code
}

}  // namespace kestrel::kwaj
