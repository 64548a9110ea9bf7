/*
 * Turns a filled block buffer into the cheapest sequence of literals and matches. Work scans
 * forward for the longest matches, parses backward over them into choice, and leaves the first
 * costs in headCost for the block before. Once the choices are final, Encode follows them forward
 * and packs the items; otherwise Reparse renews them from the next block's headCost, and items
 * encoded earlier no longer count.
 */
#include "szdd/encode_block.h"

#include <algorithm>
#include <bit>

namespace kestrel::szdd {

BlockScratch::BlockScratch(uint32_t maxMatch, bool encodeItems)
    : finder(maxMatch), cost(new uint32_t[kCostRing]), encodeItems(encodeItems) {}

namespace {
constexpr size_t kStartWords = (kBlockCapacity + 63) / 64;
// Every item takes at least one byte, so this covers a bit per item, plus the partial byte and the
// zero byte that Encode adds at the end.
constexpr size_t kKindBytes = kBlockItemBytes / 8 + 2;
}  // namespace

BlockItems::BlockItems()
    : bytes(new uint8_t[kBlockItemBytes]), kinds(new uint8_t[kKindBytes]), starts(new uint64_t[kStartWords]) {}

// Adds up whole words of start bits, then the bits below x in its own word. For x = 4100 the loop
// is empty and the mask keeps bits 0 to 3 of word 64, positions 4096 to 4099.
uint32_t BlockItems::Before(int32_t x) const {
  const uint32_t word = static_cast<uint32_t>(x) / 64;
  uint32_t n = 0;
  for (uint32_t w = kBlockHistory / 64; w < word; ++w) n += static_cast<uint32_t>(std::popcount(starts[w]));
  return n + static_cast<uint32_t>(std::popcount(starts[word] & ((uint64_t{1} << (x % 64)) - 1)));
}

void BlockItems::Encode(const EncodeBlock& block) {
  const uint8_t* buf = block.buf.get();
  const uint8_t* choice = block.choice.get();
  const uint16_t* distance = block.distance.get();
  uint8_t* const out = bytes.get();
  uint8_t* const kind = kinds.get();
  const int32_t ownEnd = block.ownEnd;
  // Items start only in [4096, ownEnd), so only those words are cleared; the words below are never
  // set, and Before skips them.
  std::fill_n(starts.get() + kBlockHistory / 64, static_cast<size_t>(ownEnd + 63) / 64 - kBlockHistory / 64, 0);
  uint32_t n = 0, used = 0, literals = 0;
  int32_t x = kBlockHistory;
  while (x < ownEnd) {
    starts[static_cast<uint32_t>(x) / 64] |= uint64_t{1} << (x % 64);
    const uint32_t length = choice[x];
    if (length == 0) {
      literals |= 1u << (n % 8);
      out[used++] = buf[x];
      ++x;
    } else {
      // Buffer indexes and stream positions agree modulo 4096.
      const uint32_t p = format::RingOf(static_cast<uint32_t>(x) - distance[x]);
      // The low 8 bits of the ring position, then its high 4 bits above the length less 3:
      // position 0xABC with length 5 gives 0xBC, 0xA2.
      out[used] = static_cast<uint8_t>(p);
      out[used + 1] = static_cast<uint8_t>((p >> 4 & 0xF0) | (length - format::kMinMatch));
      used += 2;
      x += static_cast<int32_t>(length);
    }
    if (++n % 8 == 0) {
      kind[n / 8 - 1] = static_cast<uint8_t>(literals);
      literals = 0;
    }
  }
  kind[n / 8] = static_cast<uint8_t>(literals);
  // Kinds8 reads two neighbouring bytes even for the last items, so the one after the end must be
  // defined.
  kind[n / 8 + 1] = 0;
  count = n;
  end = x;
  ready = true;
}

EncodeBlock::EncodeBlock()
    : buf(new uint8_t[kBlockCapacity + kBlockPad]),
      longest(new uint8_t[kBlockCapacity]),
      distance(new uint16_t[kBlockCapacity]),
      choice(new uint8_t[kBlockCapacity]) {}

void EncodeBlock::Work(BlockScratch& scratch) {
  MatchFinder& finder = scratch.finder;
  uint8_t* const lengths = longest.get();
  const uint8_t* data = buf.get();
  // The finder still holds the previous block's positions; the 4096 history bytes then go in as
  // sources, in order, before the first search.
  finder.Reset();
  for (int32_t j = 0; j < kBlockHistory; ++j) finder.Insert(data, j);
  Match carried;
  for (int32_t x = kBlockHistory; x < scanEnd; ++x) {
    // The search comes before the insert, or x would be found as its own source at distance 0.
    const Match m = finder.Longest(data, x, dataEnd, carried);
    finder.Insert(data, x);
    lengths[x] = static_cast<uint8_t>(m.length);
    distance[x] = static_cast<uint16_t>(m.distance);
    // The same source, one byte on, is a match at the next position.
    carried = m.length > format::kMinMatch ? Match{m.length - 1, m.distance} : Match{};
  }
  uint32_t* const cost = scratch.cost.get();
  ParseBackward(lengths, cost, choice.get(), kBlockHistory, scanEnd);
  // Past the input's end no match lands: those entries are never read.
  const int32_t known = std::min(kLandings, scanEnd - kBlockHistory + 1);
  // Copied out because the cost array belongs to the worker and is overwritten by its next block.
  for (int32_t i = 0; i < known; ++i) headCost[i] = CostAt(cost, kBlockHistory + i);
  std::fill(headCost + known, headCost + kLandings, 0u);
  // The last block has no artificial cut, so its parse is final without the check.
  exact = last || ParseForgetsEnd(lengths, ownEnd, scanEnd);
  items.ready = false;
  if (exact && scratch.encodeItems) items.Encode(*this);
}

// Needs longest from an earlier Work. Renewing headCost lets the block before be parsed again from
// this one in turn, so a series of such blocks is handled from the last to the first.
void EncodeBlock::Reparse(const EncodeBlock& next, uint32_t* cost) {
  // The next block's first position is this block's ownEnd.
  ParseBackwardSeeded(longest.get(), cost, choice.get(), kBlockHistory, ownEnd, next.headCost);
  for (int32_t i = 0; i < kLandings; ++i) headCost[i] = CostAt(cost, kBlockHistory + i);
  items.ready = false;
}

}  // namespace kestrel::szdd
