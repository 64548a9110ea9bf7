#pragma once
// The cheapest parse of a stretch of positions, given the longest match at each: a literal costs 9
// bits and a match 17 whatever its length and distance, so every length from 3 to the longest is
// open at each position and only the longest needs knowing.
//
// Costs are kept as bits * 32 (the scale the costs handed between blocks have); ties go to the
// shorter item, a literal before a match. 32 bits hold the costs of a stretch of up to 7 million
// positions: the encoder parses blocks far shorter.
#include <algorithm>
#include <cstdint>

#include "szdd/szdd_format.h"

namespace kestrel::szdd {

inline constexpr uint32_t kLiteralBits = 9;
inline constexpr uint32_t kMatchBits = 17;
// A match ends at most this many positions past its first: the landing points past a cut.
inline constexpr int32_t kLandings = static_cast<int32_t>(format::kMaxMatch);
// The parse keeps the costs of the positions a match can reach in a ring of this many entries,
// indexed by position modulo its size: a few cache lines instead of four bytes a position.
inline constexpr int32_t kCostRing = 32;
static_assert(kCostRing > kLandings && (kCostRing & (kCostRing - 1)) == 0);
inline uint32_t& CostAt(uint32_t* ring, int32_t x) { return ring[x & (kCostRing - 1)]; }

// Fills choice[x] for x in [from, to), going down, and the ring's cost of x: the cheapest way from
// x on, given the costs of to..limit; a match from x ends at or before limit (limit - to < 18).
//
// A match from x lands anywhere in [x + 3, x + n], n its longest length, so the cheapest match is
// the minimum of the costs in that window. The longest match one position back is at most one
// longer (the same source one byte earlier), so going down both ends of the window only move down:
// a sliding minimum, kept in a queue of positions (smallest first, costs falling towards the back)
// from which a position leaves at the front when a smaller one at no greater cost comes in, and at
// the back when it falls out of the window. Lengths that break that rule only lose the optimum:
// every choice stays within its position's longest match.
// Always inline: GCC at -O2 keeps it out of line, and the call costs measurably.
[[gnu::always_inline]] inline void ParseRange(const uint8_t* longest, uint32_t* cost, uint8_t* choice, int32_t from,
                                              int32_t to, int32_t limit) {
  constexpr uint32_t kLiteral = kLiteralBits << 5, kMatch = kMatchBits << 5;
  constexpr uint32_t kQueueMask = kCostRing - 1;  // at most 16 positions are ever queued
  int32_t queue[kCostRing];
  uint32_t front = 0, back = 0;  // queue[front..back), modulo the ring
  auto add = [&](int32_t p) {
    const uint32_t c = CostAt(cost, p);
    while (front != back && CostAt(cost, queue[front & kQueueMask]) >= c) ++front;  // ties go to the shorter
    queue[--front & kQueueMask] = p;
  };
  for (int32_t p = limit; p >= to + static_cast<int32_t>(format::kMinMatch); --p) add(p);
  for (int32_t x = to - 1; x >= from; --x) {
    if (x + static_cast<int32_t>(format::kMinMatch) <= limit) add(x + static_cast<int32_t>(format::kMinMatch));
    const uint32_t n = std::min<uint32_t>(longest[x], static_cast<uint32_t>(limit - x));
    // With no match here, none further down reaches past x + 2.
    const int32_t reach = x + static_cast<int32_t>(std::max<uint32_t>(n, format::kMinMatch - 1));
    while (front != back && queue[(back - 1) & kQueueMask] > reach) --back;
    uint32_t best = CostAt(cost, x + 1) + kLiteral, pick = 0;
    if (n >= format::kMinMatch) {
      const int32_t land = queue[(back - 1) & kQueueMask];
      const uint32_t match = CostAt(cost, land) + kMatch;
      if (match < best) {
        best = match;
        pick = static_cast<uint32_t>(land - x);
      }
    }
    CostAt(cost, x) = best;
    choice[x] = static_cast<uint8_t>(pick);
  }
}

// Fills choice[x] (0 for a literal, else the match length) for x in [from, to) with the cheapest
// way from x to `to`, from longest[x]; matches do not run past `to`. cost (a ring of kCostRing
// entries) is working space: bits from x to `to`, times 32; it ends with the costs from `from` on.
inline void ParseBackward(const uint8_t* longest, uint32_t* cost, uint8_t* choice, int32_t from, int32_t to) {
  CostAt(cost, to) = 0;
  ParseRange(longest, cost, choice, from, to, to);
}

// As ParseBackward, but the data goes on after `to`: seed[i] is the cost (bits * 32, up to one
// constant) from to + i onward, for the kLandings positions a match from before `to` can end at.
inline void ParseBackwardSeeded(const uint8_t* longest, uint32_t* cost, uint8_t* choice, int32_t from, int32_t to,
                                const uint32_t* seed) {
  for (int32_t i = 0; i < kLandings; ++i) CostAt(cost, to + i) = seed[i];
  ParseRange(longest, cost, choice, from, to, to + kLandings - 1);
}

// Whether the choices ParseBackward(.., to) makes before some position at or after `from` are the
// cheapest whatever data follows `to`. The cost from x on is min over landing points j past `to`
// of M[x][j] + (the cost from j on), M[x][j] being the cheapest way from x to land exactly on j;
// once M[x][j] - M[x][to] is the same for every x of a window of 18 positions, each landing point
// is worth the same constant more or less at every position up to the window's end, so the
// choices before it are those of the whole input's parse. The columns of M are computed back from
// `to` until such a window appears (usually within a few dozen positions) or `from` is passed.
inline bool ParseForgetsEnd(const uint8_t* longest, int32_t from, int32_t to) {
  constexpr uint32_t kLiteral = kLiteralBits << 5, kMatch = kMatchBits << 5;
  constexpr uint32_t kFar = 1u << 30;               // unreachable; far above any cost reached here
  constexpr int32_t kCols = kLandings, kRows = 32;  // rows: a ring over x, reaching x + 18
  uint32_t m[kRows][kCols];
  for (int32_t i = 0; i < kCols; ++i)
    for (int32_t j = 0; j < kCols; ++j) m[(to + i) & (kRows - 1)][j] = i == j ? 0 : kFar;
  uint32_t lastDiff[kCols] = {};
  int32_t streak = 0;  // consecutive positions with the same differences
  for (int32_t x = to - 1; x >= from; --x) {
    uint32_t* row = m[x & (kRows - 1)];
    const uint32_t* next = m[(x + 1) & (kRows - 1)];
    for (int32_t j = 0; j < kCols; ++j) row[j] = next[j] + kLiteral;
    const uint32_t n = std::min<uint32_t>(longest[x], static_cast<uint32_t>(to + kLandings - 1 - x));
    for (uint32_t k = format::kMinMatch; k <= n; ++k) {
      const uint32_t* after = m[(x + static_cast<int32_t>(k)) & (kRows - 1)];
      for (int32_t j = 0; j < kCols; ++j) row[j] = std::min(row[j], after[j] + kMatch);
    }
    bool same = true;
    for (int32_t j = 0; j < kCols; ++j) {
      const uint32_t diff = row[j] >= kFar ? kFar : row[j] - row[0];  // row[0] is always reachable
      same &= diff == lastDiff[j];
      lastDiff[j] = diff;
    }
    streak = same ? streak + 1 : 1;
    if (streak >= kLandings) return true;
  }
  return false;
}

}  // namespace kestrel::szdd
