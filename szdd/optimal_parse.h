#pragma once
// The cheapest parse of a stretch of positions, given the longest match at each: a literal costs 9
// bits and a match 17 whatever its length and distance, so every length from 3 to the longest is
// open at each position and only the longest needs knowing.
#include <algorithm>
#include <cstdint>

#include "szdd/szdd_format.h"

namespace kestrel::szdd {

inline constexpr uint32_t kLiteralBits = 9;
inline constexpr uint32_t kMatchBits = 17;

// Fills choice[x] (0 for a literal, else the match length) for x in [from, to) with the cheapest
// way from x to `to`, from longest[x]; matches do not run past `to`. cost (to - from + 1 entries
// from `from`) is working space: bits from x to `to`, times 32.
inline void ParseBackward(const uint8_t* longest, uint32_t* cost, uint8_t* choice, int32_t from, int32_t to) {
  // A cost and a choice packed as cost * 32 + choice: one minimum picks both, without branches.
  constexpr uint32_t kLiteral = kLiteralBits << 5, kMatch = kMatchBits << 5;
  cost[to] = 0;
  for (int32_t x = to - 1; x >= from; --x) {
    uint32_t best = cost[x + 1] + kLiteral;
    const uint32_t n = std::min<uint32_t>(longest[x], static_cast<uint32_t>(to - x));
    for (uint32_t k = format::kMinMatch; k <= n; ++k) best = std::min(best, (cost[x + k] + kMatch) | k);
    cost[x] = best & ~31u;
    choice[x] = static_cast<uint8_t>(best & 31);
  }
}

}  // namespace kestrel::szdd
