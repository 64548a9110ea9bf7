#pragma once
// The older SZ variant of SZDD: a 12-byte header, magic "SZ" 20 88 F0 27 33 D1 and the 32-bit
// little-endian expanded length, then the LZSS of KWAJ method 2 (its ring's first write at 4078).
#include <cstddef>
#include <cstdint>

#include "kwaj/kwaj.h"

namespace kestrel::kwaj::sz {

inline constexpr unsigned char kMagic[8] = {'S', 'Z', ' ', 0x88, 0xF0, 0x27, 0x33, 0xD1};
inline constexpr size_t kHeaderSize = 12;

// Whether p (n bytes) begins with the 8-byte magic.
bool HasMagic(const uint8_t* p, size_t n);
// The expanded length in the header at p. Throws CodecError WrongMagic or TruncatedHeader.
uint32_t ParseLength(const uint8_t* p, size_t n);
// Decodes the data that follows the header: exactly length bytes, or CodecError TruncatedData.
void DecodeBody(uint32_t length, const szdd::ReadFn& read, const szdd::WriteFn& write);

}  // namespace kestrel::kwaj::sz
