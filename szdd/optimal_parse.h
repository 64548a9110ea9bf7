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

// Fills cost[x] (bits from x to `to`) and choice[x] (0 for a literal, else the match length) for x
// in [from, to), from longest[x]; cost[to] = 0. Matches do not run past `to`.
inline void ParseBackward(const uint8_t* longest, uint32_t* cost, uint8_t* choice, int32_t from, int32_t to) {
  cost[to] = 0;
  for (int32_t x = to - 1; x >= from; --x) {
    uint32_t best = cost[x + 1] + kLiteralBits;
    uint32_t pick = 0;
    const uint32_t n = std::min<uint32_t>(longest[x], static_cast<uint32_t>(to - x));
    for (uint32_t k = format::kMinMatch; k <= n; ++k) {
      const uint32_t c = cost[x + k] + kMatchBits;
      if (c < best) {
        best = c;
        pick = k;
      }
    }
    cost[x] = best;
    choice[x] = static_cast<uint8_t>(pick);
  }
}

}  // namespace kestrel::szdd
