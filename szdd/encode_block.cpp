#include "szdd/encode_block.h"

#include <algorithm>

namespace kestrel::szdd {

BlockScratch::BlockScratch(uint32_t maxMatch) : finder(maxMatch), cost(new uint32_t[kBlockCapacity + 1]) {}

EncodeBlock::EncodeBlock()
    : buf(new uint8_t[kBlockCapacity + kBlockPad]),
      longest(new uint8_t[kBlockCapacity]),
      distance(new uint16_t[kBlockCapacity]),
      choice(new uint8_t[kBlockCapacity]) {}

void EncodeBlock::Work(BlockScratch& scratch) {
  MatchFinder& finder = scratch.finder;
  uint8_t* const lengths = longest.get();
  const uint8_t* data = buf.get();
  finder.Reset();
  for (int32_t j = 0; j < kBlockHistory; ++j) finder.Insert(data, j);
  Match carried;
  for (int32_t x = kBlockHistory; x < scanEnd; ++x) {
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
  std::copy_n(cost + kBlockHistory, known, headCost);
  std::fill(headCost + known, headCost + kLandings, 0u);
  exact = last || ParseForgetsEnd(lengths, ownEnd, scanEnd);
}

void EncodeBlock::Reparse(const EncodeBlock& next, uint32_t* cost) {
  // The next block's first position is this block's ownEnd.
  ParseBackwardSeeded(longest.get(), cost, choice.get(), kBlockHistory, ownEnd, next.headCost);
  std::copy_n(cost + kBlockHistory, kLandings, headCost);
}

}  // namespace kestrel::szdd
