#pragma once
// The longest match at each position of a buffer, exactly: over every source 1 to 4096 bytes back,
// overlapping ones included, up to a length cap. Positions are indexes into the caller's buffer
// (below 2^30), which must hold at least 24 readable bytes after the last byte compared.
//
// Positions whose first 3 bytes are one byte repeated (runs) and all others are found apart:
// - Others: hash chains over the first 3, 4 and 7 bytes, run positions left out. The search starts
//   from a known match (the previous position's, one byte shorter, tried first), walks the chain of
//   the longest prefix that a better source must share, moves up a chain as the best grows, and
//   stops at the cap.
// - Runs: a source for a position with r bytes of run left lies in an earlier run of the same byte.
//   The earlier run's source with exactly r bytes left is the only one that can go on past the
//   run, and only when both runs are followed by the same byte; any other source gives at most
//   its run's length. So earlier runs are listed by (byte, byte after), and for each byte and
//   length the most recent run at least that long is kept. All positions in one run's tail share
//   the same comparisons after the run, so the listed runs are walked once per run.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

#include "szdd/szdd_format.h"

namespace kestrel::szdd {

struct Match {
  uint32_t length = 0;    // 0 when there is none of at least 3 bytes
  uint32_t distance = 0;  // 1 to 4096
};

class MatchFinder {
 public:
  // maxMatch: the length cap, 3 to 18.
  explicit MatchFinder(uint32_t maxMatch);

  // Forgets every position, for a new buffer whose first position will be `first`.
  void Reset(int32_t first = 0);

  // Adds position j as a source for later positions. Positions go in one by one from 0 (or from
  // `first` after Reset(first)); buf[j..j+3) must be readable and buf[j + 1] a real byte.
  void Insert(const uint8_t* buf, int32_t j);

  // The longest match at x, given that every position before x is in and that the data ends at
  // `end` (the match stays before it and below the cap); `known` is a match at x that certainly
  // exists (or length 0).
  Match Longest(const uint8_t* buf, int32_t x, int32_t end, Match known);

  // How many leading bytes of a and b agree, at most cap (cap <= 24); reads 24 bytes of each.
  // Branch-free: the three word compares are cheaper than a mispredicted exit.
  static uint32_t CommonLength(const uint8_t* a, const uint8_t* b, uint32_t cap) {
    if constexpr (std::endian::native == std::endian::little) {
      const uint32_t n0 = static_cast<uint32_t>(std::countr_zero(Load64(a) ^ Load64(b))) / 8;
      const uint32_t n1 = static_cast<uint32_t>(std::countr_zero(Load64(a + 8) ^ Load64(b + 8))) / 8;
      const uint32_t n2 = static_cast<uint32_t>(std::countr_zero(Load64(a + 16) ^ Load64(b + 16))) / 8;
      const uint32_t n = n0 < 8 ? n0 : 8 + (n1 < 8 ? n1 : 8 + n2);
      return std::min(n, cap);
    } else {
      uint32_t n = 0;
      while (n < cap && a[n] == b[n]) ++n;
      return n;
    }
  }

 private:
  static constexpr int32_t kEmpty = INT32_MIN / 2;
  static constexpr int32_t kWindow = static_cast<int32_t>(format::kRingSize);
  // Runs of 3 or more bytes end at least 4 bytes apart, so fewer than 1100 end in any 4096 + 18.
  static constexpr uint32_t kRunSlots = 2048;

  struct Run {
    int32_t start, end;  // [start, end) holds one byte value
    int32_t older;       // slot of the previous run in the same list, or -1
    uint16_t key;        // the byte, then the byte after the run
  };

  static uint64_t Load64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
  }
  // The first n bytes at p as a number, p[0] lowest.
  template <uint32_t n>
  static uint64_t Prefix(const uint8_t* p) {
    if constexpr (std::endian::native == std::endian::little) {
      return Load64(p) << (64 - 8 * n);
    } else {
      uint64_t v = 0;
      for (uint32_t i = 0; i < n; ++i) v |= static_cast<uint64_t>(p[i]) << (8 * i);
      return v;
    }
  }

  // Positions by the hash of their first kGram bytes into 2^kHashBits lists, newest first; the
  // links of the last 4096 positions are kept.
  template <uint32_t kGram, uint32_t kHashBits>
  class Chain {
   public:
    Chain() : head_(new int32_t[kHeads]), prev_(new int32_t[format::kRingSize]) { Reset(); }
    void Insert(const uint8_t* p, int32_t j) {
      const uint32_t h = Hash(p);
      prev_[static_cast<uint32_t>(j) & format::kRingMask] = head_[h];
      head_[h] = j;
    }
    int32_t Newest(const uint8_t* p) const { return head_[Hash(p)]; }
    int32_t Older(int32_t j) const { return prev_[static_cast<uint32_t>(j) & format::kRingMask]; }
    void Reset() {
      std::fill_n(head_.get(), kHeads, kEmpty);
      std::fill_n(prev_.get(), format::kRingSize, kEmpty);
    }

   private:
    static constexpr uint32_t kHeads = 1u << kHashBits;
    static uint32_t Hash(const uint8_t* p) {
      return static_cast<uint32_t>((Prefix<kGram>(p) * 0x9E3779B97F4A7C15ull) >> (64 - kHashBits));
    }
    std::unique_ptr<int32_t[]> head_;
    std::unique_ptr<int32_t[]> prev_;
  };

  static bool IsRun(const uint8_t* p) { return p[0] == p[1] && p[1] == p[2]; }

  Match FromChain(const uint8_t* buf, int32_t x, uint32_t cap, Match best) const;
  Match InRun(const uint8_t* buf, int32_t x, uint32_t run, uint32_t cap, int32_t end);
  Match LongestEarlierRun(uint8_t value, int32_t x, uint32_t upTo) const;
  void SummariseRunsBefore(const uint8_t* buf, int32_t runEnd, int32_t end);
  void AddRun(const uint8_t* buf, int32_t start, int32_t end);

  template <class C>
  bool Walk(const C& chain, const uint8_t* buf, int32_t x, uint32_t cap, uint32_t enough, Match& best) const;

  const uint32_t maxMatch_;
  // The longer prefixes' lists are walked less often: fewer of them cost no time measurably, and
  // halve the memory a worker touches first on every input.
  Chain<3, 15> chain3_;
  Chain<4, 14> chain4_;
  Chain<7, 14> chain7_;
  std::unique_ptr<Run[]> runs_;
  // Lists of runs by a hash of their key, so that a worker's tables stay small (it touches them
  // first on every input): by hash, the most recent run's slot, or -1.
  static constexpr uint32_t kRunLists = 4096;
  static uint32_t RunList(uint16_t key) { return (key * 40503u) >> 4 & (kRunLists - 1); }
  std::unique_ptr<int16_t[]> runHead_;
  uint32_t nextRunSlot_ = 0;
  // By byte and length: where the most recent run of at least that length ended.
  std::unique_ptr<int32_t[][format::kMaxMatch + 1]> runAtLeast_;
  int32_t first_ = 0;           // the first position inserted
  int32_t insertRunStart_ = 0;  // where the run of equal bytes at the insertion point began

  // For the tail of the run ending at tailEnd_ (data ending at tailDataEnd_): for each length r,
  // the most bytes after an earlier run of at least r bytes that agree with those after this run
  // (-1: no such run), and where that run ends.
  int32_t tailEnd_ = -1, tailDataEnd_ = -1;
  int32_t tailAfter_[format::kMaxMatch + 1];
  int32_t tailSource_[format::kMaxMatch + 1];
};

// The hot paths, inline so that the encoder's scan loop has no calls for most positions; the
// largest are marked always_inline, as GCC at -O2 keeps them out of line, which costs a quarter of
// the time on data with few matches.

inline void MatchFinder::Insert(const uint8_t* buf, int32_t j) {
  const uint8_t* p = buf + j;
  if (j == first_ || p[-1] != p[0]) insertRunStart_ = j;
  if (!IsRun(p)) {
    chain3_.Insert(p, j);
    chain4_.Insert(p, j);
    chain7_.Insert(p, j);
  }
  // A run is listed once its last byte is in.
  if (p[1] != p[0] && j + 1 - insertRunStart_ >= static_cast<int32_t>(format::kMinMatch))
    AddRun(buf, insertRunStart_, j + 1);
}

// Walks one chain from its newest position, improving best; true when the walk should go on in a
// longer prefix's chain because best has reached `enough` (below the cap).
template <class C>
inline bool MatchFinder::Walk(const C& chain, const uint8_t* buf, int32_t x, uint32_t cap, uint32_t enough,
                              Match& best) const {
  const uint8_t* cur = buf + x;
  const int32_t limit = x - kWindow;
  for (int32_t j = chain.Newest(cur); j >= limit; j = chain.Older(j)) {
    // A source that differs at the byte after best's length cannot beat it: one load skips most.
    if (buf[j + best.length] != cur[best.length]) continue;
    const uint32_t n = CommonLength(buf + j, cur, cap);
    if (n > best.length) {
      best = {n, static_cast<uint32_t>(x - j)};
      if (n >= cap) return false;
      if (n >= enough) return true;
    }
  }
  return false;
}

// A better source than best shares best + 1 bytes, so it is in the chain of the longest prefix
// not longer than that.
[[gnu::always_inline]] inline Match MatchFinder::FromChain(const uint8_t* buf, int32_t x, uint32_t cap,
                                                           Match best) const {
  const uint8_t* cur = buf + x;
  if (best.length) {
    best.length = CommonLength(cur - best.distance, cur, cap);
    if (best.length >= cap) return best;
  }
  constexpr uint32_t kTop = format::kMaxMatch + 1;  // never reached: the walk ends there
  bool up = true;
  if (best.length + 1 < 4) up = Walk(chain3_, buf, x, cap, 3, best);
  if (up && best.length + 1 < 7) up = Walk(chain4_, buf, x, cap, 6, best);
  if (up) Walk(chain7_, buf, x, cap, kTop, best);
  if (best.length < format::kMinMatch) return {};
  return best;
}

[[gnu::always_inline]] inline Match MatchFinder::Longest(const uint8_t* buf, int32_t x, int32_t end, Match known) {
  const uint32_t cap = std::min<uint32_t>(maxMatch_, static_cast<uint32_t>(end - x));
  if (cap < format::kMinMatch) return {};
  const uint8_t* cur = buf + x;
  if (!IsRun(cur)) return FromChain(buf, x, cap, known);
  const uint32_t run = 1 + CommonLength(cur, cur + 1, cap - 1);  // bytes of the run from x, at most cap
  if (run == cap && cur[-1] == cur[0]) return {cap, 1};
  return InRun(buf, x, run, cap, end);
}

}  // namespace kestrel::szdd
