#pragma once
// Constants of the LZSS body shared by the decoder and the encoder.
//
// Both sides see the body as a copy of the stream V = 4096 spaces followed by the data: a match
// copies from 1 to 4096 bytes back in V, byte by byte, so it may overlap what it writes. The ring
// position of V's byte x is (x - 16) mod 4096, since the first data byte (x = 4096) goes to 4080.
#include <cstdint>

namespace kestrel::szdd::format {

inline constexpr uint32_t kRingSize = 4096;
inline constexpr uint32_t kRingMask = kRingSize - 1;
inline constexpr uint32_t kRingStart = 4080;  // where the first data byte is written
inline constexpr uint8_t kRingFill = 0x20;    // the ring starts full of spaces
inline constexpr uint32_t kMinMatch = 3;
inline constexpr uint32_t kMaxMatch = 18;  // 3 + a 4-bit length
inline constexpr uint32_t kGroupItems = 8;  // items per control byte
inline constexpr uint32_t kMaxGroupBytes = 1 + 2 * kGroupItems;
inline constexpr uint32_t kMaxGroupOutput = kMaxMatch * kGroupItems;

// Ring position of the V byte at x (x counted from the start of the 4096 leading spaces).
constexpr uint32_t RingOf(uint64_t x) { return static_cast<uint32_t>(x - (kRingSize - kRingStart)) & kRingMask; }

}  // namespace kestrel::szdd::format
