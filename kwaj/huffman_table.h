#pragma once
// A canonical Huffman code read most significant bit first: codes of each length follow the
// shorter ones, and within a length the symbols are in order. Lengths run from 1 to 16; 0 leaves a
// symbol out.
#include <array>
#include <cstdint>
#include <vector>

#include "kwaj/bit_reader.h"

namespace kestrel::kwaj {

class HuffmanTable {
 public:
  // Builds the code for lengths. Throws CodecError BadData for a code that is over-full, or not
  // full while some symbol has a length (an all-zero table is kept, and fails when read).
  explicit HuffmanTable(const std::vector<uint8_t>& lengths);
  // Reads one symbol: false when the data ends inside the code. Throws BadData for an empty table.
  bool Read(BitReader& bits, unsigned* symbol) const;

 private:
  std::array<uint16_t, 17> counts_{};
  std::vector<uint16_t> symbols_;
};

}  // namespace kestrel::kwaj
