/*
 * Turns one filled block into a parse. Work primes the finder with the history, scans forward for
 * the match at each position, then passes the lengths to ParseBackward. The caller must fill buf
 * and set scanEnd and dataEnd first, as the constructor leaves the arrays uninitialised.
 */
#include "szdd/encode_block.h"

#include "szdd/optimal_parse.h"

namespace kestrel::szdd {

BlockScratch::BlockScratch(uint32_t maxMatch)
    : finder(maxMatch), longest(new uint8_t[kBlockCapacity]), cost(new uint32_t[kBlockCapacity + 1]) {}

EncodeBlock::EncodeBlock()
    : buf(new uint8_t[kBlockCapacity + kBlockPad]),
      choice(new uint8_t[kBlockCapacity]),
      distance(new uint16_t[kBlockCapacity]) {}

void EncodeBlock::Work(BlockScratch& scratch) {
  MatchFinder& finder = scratch.finder;
  uint8_t* longest = scratch.longest.get();
  const uint8_t* data = buf.get();
  // The finder may still hold the last block's positions, which mean nothing in this buffer.
  finder.Reset();
  for (int32_t j = 0; j < kBlockHistory; ++j) finder.Insert(data, j);
  Match known;
  for (int32_t x = kBlockHistory; x < scanEnd; ++x) {
    // Searches before inserting x, so that a position cannot be its own source.
    const Match m = finder.Longest(data, x, dataEnd, known);
    finder.Insert(data, x);
    longest[x] = static_cast<uint8_t>(m.length);
    distance[x] = static_cast<uint16_t>(m.distance);
    // The same source, one byte on, is a match at the next position.
    known = m.length > format::kMinMatch ? Match{m.length - 1, m.distance} : Match{};
  }
  ParseBackward(longest, scratch.cost.get(), choice.get(), kBlockHistory, scanEnd);
}

}  // namespace kestrel::szdd
