#pragma once
// One block of the encoder's input: its bytes with the 4096 before them, and the cheapest parse of
// its positions. A block's matches and parse depend on nothing outside it, so blocks can be worked
// on in parallel and the output is the same however they are shared out.
//
// The parse runs back from the end of the block's margin, as if the data ended there. Work checks
// whether that cut is forgotten before the block's own positions end (ParseForgetsEnd): then its
// choices are the whole input's. A block whose check fails is parsed again by the encoder with the
// costs of the next block (Reparse), which has the true ones when its own check passed.
#include <cstdint>
#include <memory>

#include "szdd/match_finder.h"
#include "szdd/optimal_parse.h"
#include "szdd/szdd_format.h"

namespace kestrel::szdd {

inline constexpr int32_t kBlockHistory = static_cast<int32_t>(format::kRingSize);
// Positions a block commits; a multiple of 4096, so a buffer index has the same ring position in
// every block.
inline constexpr int32_t kBlockOwn = 1 << 15;
// Positions parsed past the committed ones, so that the choices kept do not depend on the cut. The
// parse nearly always forgets the cut within a few dozen positions, and every margin position is
// worked twice (here and in the next block): 256 costs less work than 1024, with the same output.
inline constexpr int32_t kBlockMargin = 1 << 8;
inline constexpr int32_t kBlockPositions = kBlockOwn + kBlockMargin;
inline constexpr int32_t kBlockCapacity = kBlockHistory + kBlockPositions + static_cast<int32_t>(format::kMaxMatch);
inline constexpr int32_t kBlockPad = 32;  // zeros after the data, for word compares
// Room for a block's encoded items: a literal takes one byte for one position, a match two for at
// least three, and the last item may run 17 past the block's own positions; then 16 to spare, as
// the caller copies 16 bytes at a time.
inline constexpr int32_t kBlockItemBytes = kBlockOwn + static_cast<int32_t>(format::kMaxMatch) + 16;

// What one worker reuses from block to block.
struct BlockScratch {
  // encodeItems: Work also encodes the block's items (for a worker thread; the caller working
  // alone writes them out directly).
  BlockScratch(uint32_t maxMatch, bool encodeItems);
  MatchFinder finder;
  std::unique_ptr<uint32_t[]> cost;
  const bool encodeItems;
};

// The items of a block's parse followed from its first own position until its own positions are
// covered, encoded but not yet grouped under control bytes: so that the caller only joins them up.
struct BlockItems {
  BlockItems();
  // Whether the path from the block's first position has an item starting at x.
  bool StartsAt(int32_t x) const { return starts[static_cast<uint32_t>(x) / 64] >> (x % 64) & 1; }
  // How many items of the path start before x.
  uint32_t Before(int32_t x) const;
  // The kinds of items i to i + 7 (bit j set: item i + j is a literal), as a control byte has them.
  uint32_t Kinds8(uint32_t i) const {
    const uint32_t pair = kinds[i / 8] | uint32_t{kinds[i / 8 + 1]} << 8;
    return pair >> (i % 8) & 0xFF;
  }
  // Fills the items from the block's choices.
  void Encode(const struct EncodeBlock& block);

  bool ready = false;                  // filled from final choices
  uint32_t count = 0;                  // items
  int32_t end = 0;                     // where the last item ends (at or past the block's own end)
  std::unique_ptr<uint8_t[]> bytes;    // a literal's byte, a match's two, item after item
  std::unique_ptr<uint8_t[]> kinds;    // bit i: item i is a literal
  std::unique_ptr<uint64_t[]> starts;  // bit x: an item starts at buffer index x
};

struct EncodeBlock {
  EncodeBlock();

  // buf: [0, 4096) the bytes before the block (spaces before the first block), then positions
  // [4096, scanEnd), then up to 18 more bytes, up to dataEnd, then kBlockPad zeros. Positions
  // before ownEnd are the block's own; the rest are the margin. last: the input ends at scanEnd.
  std::unique_ptr<uint8_t[]> buf;
  int32_t ownEnd = 0, scanEnd = 0, dataEnd = 0;
  bool last = false;
  // Results for positions [4096, scanEnd): the longest match's length and distance, and the
  // parse's choice, 0 for a literal or a match length.
  std::unique_ptr<uint8_t[]> longest;
  std::unique_ptr<uint16_t[]> distance;
  std::unique_ptr<uint8_t[]> choice;
  // The parse's cost from each of the first kLandings positions on (bits * 32), for the block before.
  uint32_t headCost[kLandings] = {};
  // The choices are final: the block is the last, or its parse forgot its cut (then they are the
  // whole input's), or it was parsed again from the next block's costs.
  bool exact = false;
  BlockItems items;  // ready when Work encoded them from final choices

  // Finds the longest match at every position and the cheapest parse from each to scanEnd; with
  // scratch.encodeItems and final choices, encodes the items too.
  void Work(BlockScratch& scratch);
  // Parses the block's own positions again, given the next block's headCost (and renews headCost;
  // the items are no longer ready); cost is working space of kCostRing entries.
  void Reparse(const EncodeBlock& next, uint32_t* cost);
};

}  // namespace kestrel::szdd
