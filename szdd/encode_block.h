#pragma once
// One block of the encoder's input: its bytes with the 4096 before them, and the cheapest parse of
// its positions. A block's matches and parse depend on nothing outside it, so blocks can be worked
// on in parallel and the output is the same however they are shared out.
#include <cstdint>
#include <memory>

#include "szdd/match_finder.h"
#include "szdd/szdd_format.h"

namespace kestrel::szdd {

inline constexpr int32_t kBlockHistory = static_cast<int32_t>(format::kRingSize);
// Positions a block commits; a multiple of 4096, so a buffer index has the same ring position in
// every block.
inline constexpr int32_t kBlockOwn = 1 << 17;
// Positions parsed past the committed ones, so that the choices kept do not depend on the cut.
inline constexpr int32_t kBlockMargin = 1 << 11;
inline constexpr int32_t kBlockPositions = kBlockOwn + kBlockMargin;
inline constexpr int32_t kBlockCapacity = kBlockHistory + kBlockPositions + static_cast<int32_t>(format::kMaxMatch);
inline constexpr int32_t kBlockPad = 32;  // zeros after the data, for word compares

// What one worker reuses from block to block.
struct BlockScratch {
  explicit BlockScratch(uint32_t maxMatch);
  MatchFinder finder;
  std::unique_ptr<uint8_t[]> longest;
  std::unique_ptr<uint32_t[]> cost;
};

struct EncodeBlock {
  EncodeBlock();

  // buf: [0, 4096) the bytes before the block (spaces before the first block), then positions
  // [4096, scanEnd), then up to 18 more bytes, up to dataEnd, then kBlockPad zeros. Positions
  // before ownEnd are the block's own; the rest are the margin.
  std::unique_ptr<uint8_t[]> buf;
  int32_t ownEnd = 0, scanEnd = 0, dataEnd = 0;
  // Results for positions [4096, scanEnd): 0 for a literal or a match length, and its distance.
  std::unique_ptr<uint8_t[]> choice;
  std::unique_ptr<uint16_t[]> distance;

  // Finds the longest match at every position and the cheapest parse from each to scanEnd.
  void Work(BlockScratch& scratch);
};

}  // namespace kestrel::szdd
