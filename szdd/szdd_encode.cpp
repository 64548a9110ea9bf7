// The encoder: the input goes in blocks of 32 KiB, each with the 4096 bytes before it; for every
// position the longest match is found exactly and the cheapest parse computed (EncodeBlock), by
// worker threads when the input has several blocks; the caller reads the blocks in and writes the
// chosen items out in order.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include "szdd/block_workers.h"
#include "szdd/encode_block.h"
#include "szdd/processors.h"
#include "szdd/szdd.h"
#include "szdd/szdd_format.h"

namespace kestrel::szdd {

namespace {

using namespace format;

constexpr size_t kOutSize = size_t{1} << 16;
constexpr unsigned kMostWorkers = 256;
// Blocks in flight beyond one per worker: blocks are written out in order, and one slow to work
// (long chain walks) holds up the writing while the others go on, until they run out of blocks
// read in. Twice the workers was measured faster than four spare on binaries.
constexpr unsigned SpareBlocks(unsigned workers) { return workers + 1; }
// How many blocks past one whose parse did not forget its cut the encoder looks at for exact
// costs; fixed, so that the output does not depend on the number of workers.
constexpr uint64_t kLookahead = 8;

// Bits set in each byte value (std::popcount is a library call on processors without an
// instruction for it).
constexpr auto kBitsSet = [] {
  std::array<uint8_t, 256> table{};
  for (unsigned v = 0; v < 256; ++v) table[v] = static_cast<uint8_t>((v & 1) + table[v / 2]);
  return table;
}();

class Encoder {
 public:
  Encoder(const ReadFn& read, const WriteFn& write, uint64_t length, const EncodeOptions& options)
      : read_(read),
        write_(write),
        length_(length),
        maxMatch_(options.maxMatch),
        carry_(new uint8_t[kBlockCapacity]),
        out_(new uint8_t[kOutSize]()) {
    std::memset(carry_.get(), kRingFill, kBlockHistory);  // the ring's spaces before the first block
    carryLength_ = kBlockHistory;
    blocks_ = (length + kBlockOwn - 1) / kBlockOwn;
    unsigned workers = options.threads ? options.threads : UsableProcessors();
    workers = static_cast<unsigned>(std::min<uint64_t>({workers, kMostWorkers, blocks_}));
    if (workers > 1) pool_ = std::make_unique<BlockWorkers>(workers, maxMatch_);
    if (pool_ && pool_->count() == 0) pool_.reset();
    inFlight_ = pool_ ? pool_->count() + SpareBlocks(pool_->count()) : 1;
    // Slots are made when first used: most inputs never need the lookahead's.
    slots_.resize(std::max<uint64_t>(inFlight_, kLookahead + 1));
    worked_.resize(slots_.size());
    if (!pool_) scratch_ = std::make_unique<BlockScratch>(maxMatch_, false);
  }

  void Run() {
    for (uint64_t k = 0; k < blocks_; ++k) {
      StartUpTo(k + inFlight_ - 1);
      EncodeBlock& block = Ready(k);
      if (!block.exact) Resolve(k);
      Emit(block, k);
    }
    if (outUsed_) write_(out_.get(), outUsed_);
  }

 private:
  EncodeBlock& Slot(uint64_t k) {
    std::unique_ptr<EncodeBlock>& slot = slots_[k % slots_.size()];
    if (!slot) slot = std::make_unique<EncodeBlock>();
    return *slot;
  }

  // Reads blocks in and starts their work, up to block k (at most the last).
  void StartUpTo(uint64_t k) {
    for (; filled_ <= k && filled_ < blocks_; ++filled_) {
      EncodeBlock& block = Slot(filled_);
      Fill(block, filled_);
      worked_[filled_ % slots_.size()] = !pool_;
      if (pool_) {
        pool_->Submit(block);
      } else {
        block.Work(*scratch_);
      }
    }
  }

  // Block k, its work done; k is below every block still to be emitted plus the slots.
  EncodeBlock& Ready(uint64_t k) {
    StartUpTo(k);
    EncodeBlock& block = Slot(k);
    if (!worked_[k % slots_.size()]) {
      pool_->Wait(block);
      worked_[k % slots_.size()] = true;
    }
    return block;
  }

  // Block k's parse did not forget its cut: the blocks after it are worked until one did (or the
  // lookahead ends), and each is parsed again, back to k, from the costs of the one after it.
  void Resolve(uint64_t k) {
    uint64_t m = k;
    while (!Slot(m).exact && m + 1 < blocks_ && m - k < kLookahead) Ready(++m);
    if (!reparseCost_) reparseCost_ = std::make_unique<uint32_t[]>(kCostRing);
    for (uint64_t j = m; j-- > k;) {
      EncodeBlock& block = Slot(j);
      block.Reparse(Slot(j + 1), reparseCost_.get());
      // Kept as it is even when the lookahead ended without exact costs: it is parsed once.
      block.exact = true;
    }
  }

  // Block k's buffer index i holds data byte k * kBlockOwn - 4096 + i.
  static uint64_t DataIndex(uint64_t k, int32_t i) { return k * kBlockOwn + static_cast<uint64_t>(i) - kBlockHistory; }

  // Puts block k's bytes in: the 4096 before it and what the last block read past its own positions
  // come from carry_, the rest from the reader.
  void Fill(EncodeBlock& block, uint64_t k) {
    const uint64_t begin = k * kBlockOwn;
    auto local = [&](uint64_t dataIndex) { return static_cast<int32_t>(dataIndex - begin + kBlockHistory); };
    block.ownEnd = local(std::min<uint64_t>(begin + kBlockOwn, length_));
    block.scanEnd = local(std::min<uint64_t>(begin + kBlockPositions, length_));
    block.dataEnd = local(std::min<uint64_t>(begin + kBlockPositions + maxMatch_, length_));
    block.last = begin + kBlockPositions >= length_;
    uint8_t* buf = block.buf.get();
    std::memcpy(buf, carry_.get(), static_cast<size_t>(carryLength_));
    for (int32_t have = carryLength_; have < block.dataEnd;) {
      const size_t want = static_cast<size_t>(block.dataEnd - have);
      const size_t got = read_(buf + have, want);
      if (got == 0) throw CodecError(Error::TruncatedData, "the input ended before its declared length");
      if (got > want) throw CodecError(Error::Read, "the reader returned more than asked");
      have += static_cast<int32_t>(got);
    }
    std::memset(buf + block.dataEnd, 0, kBlockPad);
    // The next block starts kBlockOwn later and needs the 4096 bytes before it.
    const int32_t keep = std::max(block.dataEnd - kBlockOwn, 0);
    std::memcpy(carry_.get(), buf + kBlockOwn, static_cast<size_t>(keep));
    carryLength_ = keep;
  }

  // Writes block k's chosen items from where the last block's ended (its last match may have run
  // into this block) until its own positions are covered, eight to a control byte. With the
  // block's items encoded, only the first few, until this path meets the encoded one, go one by one.
  void Emit(const EncodeBlock& block, uint64_t k) {
    int32_t x = static_cast<int32_t>(emitted_ - DataIndex(k, 0));
    const BlockItems& items = block.items;
    x = EmitOneByOne(block, x, items.ready);
    if (x < block.ownEnd) {
      EmitEncoded(items, items.Before(x));
      x = items.end;
    }
    emitted_ = DataIndex(k, x);
  }

  // Writes the chosen items from block position x until the block's own positions are covered or,
  // when toEncoded, an item of the block's encoded path starts; returns where the items written end.
  int32_t EmitOneByOne(const EncodeBlock& block, int32_t x, bool toEncoded) {
    const uint8_t* buf = block.buf.get();
    const uint8_t* choice = block.choice.get();
    const uint16_t* distance = block.distance.get();
    uint8_t* const out = out_.get();
    size_t used = outUsed_, control = control_;
    uint32_t items = items_, bits = out[control];
    while (x < block.ownEnd && !(toEncoded && block.items.StartsAt(x))) {
      if (items == kGroupItems) {
        out[control] = static_cast<uint8_t>(bits);
        if (used + kMaxGroupBytes > kOutSize) {
          write_(out, used);
          used = 0;
        }
        control = used++;
        items = bits = 0;
      }
      const uint32_t n = choice[x];
      if (n == 0) {
        bits |= 1u << items;
        out[used++] = buf[x];
        ++x;
      } else {
        // Buffer indexes and stream positions agree modulo 4096 (see DataIndex).
        const uint32_t p = RingOf(static_cast<uint32_t>(x) - distance[x]);
        out[used] = static_cast<uint8_t>(p);
        out[used + 1] = static_cast<uint8_t>((p >> 4 & 0xF0) | (n - kMinMatch));
        used += 2;
        x += static_cast<int32_t>(n);
      }
      ++items;
    }
    out[control] = static_cast<uint8_t>(bits);
    outUsed_ = used;
    control_ = control;
    items_ = items;
    return x;
  }

  // Writes encoded items from item i to the last: the open group filled first, then whole groups
  // of eight with one copy each.
  void EmitEncoded(const BlockItems& encoded, uint32_t i) {
    const uint8_t* bytes = encoded.bytes.get();
    uint8_t* const out = out_.get();
    const uint32_t count = encoded.count;
    size_t used = outUsed_, control = control_;
    uint32_t items = items_, bits = out[control];
    size_t at = 2 * size_t{i} - Literals(encoded, i);  // the byte where item i starts
    auto one = [&] {
      if (items == kGroupItems) {
        if (used + kMaxGroupBytes > kOutSize) {
          write_(out, used);
          used = 0;
        }
        control = used++;
        items = bits = 0;
      }
      if (encoded.Kinds8(i) & 1) {
        bits |= 1u << items;
        out[used++] = bytes[at++];
      } else {
        out[used] = bytes[at];
        out[used + 1] = bytes[at + 1];
        used += 2;
        at += 2;
      }
      ++items;
      ++i;
      out[control] = static_cast<uint8_t>(bits);
    };
    while (items < kGroupItems && i < count) one();
    while (count - i >= kGroupItems) {
      if (used + kMaxGroupBytes > kOutSize) {
        write_(out, used);
        used = 0;
      }
      const uint32_t kinds = encoded.Kinds8(i);
      const size_t length = 2 * kGroupItems - kBitsSet[kinds];
      out[used] = static_cast<uint8_t>(kinds);
      std::memcpy(out + used + 1, bytes + at, 2 * kGroupItems);  // the room and the bytes are there
      control = used;
      used += 1 + length;
      at += length;
      i += kGroupItems;
    }
    while (i < count) one();
    outUsed_ = used;
    control_ = control;
    items_ = items;
  }

  // How many of the first i encoded items are literals.
  static size_t Literals(const BlockItems& encoded, uint32_t i) {
    size_t n = 0;
    for (uint32_t g = 0; g < i / 8; ++g)
      n += static_cast<size_t>(std::popcount(static_cast<uint32_t>(encoded.kinds[g])));
    return n + static_cast<size_t>(std::popcount(encoded.Kinds8(i - i % 8) & ((1u << (i % 8)) - 1)));
  }

  const ReadFn& read_;
  const WriteFn& write_;
  const uint64_t length_;
  const uint32_t maxMatch_;
  uint64_t blocks_ = 0;
  std::unique_ptr<uint8_t[]> carry_;  // bytes read for the next block
  int32_t carryLength_ = 0;
  std::unique_ptr<BlockScratch> scratch_;  // when the caller works alone
  std::vector<std::unique_ptr<EncodeBlock>> slots_;  // block k in slot k % size
  std::vector<bool> worked_;                         // by slot: the block's work is done
  uint64_t inFlight_ = 1;                            // blocks read ahead of the one emitted
  uint64_t filled_ = 0;                              // blocks read in
  std::unique_ptr<uint32_t[]> reparseCost_;
  uint64_t emitted_ = 0;             // input bytes covered by the items written
  std::unique_ptr<uint8_t[]> out_;   // control bytes and items waiting for the writer
  size_t outUsed_ = 0;
  size_t control_ = 0;               // where the open group's control byte is
  uint32_t items_ = kGroupItems;     // items in the open group (a full one means none is open)
  // Last, so that it goes first: its workers stop before the blocks they may hold are freed.
  std::unique_ptr<BlockWorkers> pool_;
};

}  // namespace

void Encode(const ReadFn& read, const WriteFn& write, uint64_t length, const EncodeOptions& options) {
  if (options.maxMatch < kMinMatch || options.maxMatch > kMaxMatch)
    throw std::invalid_argument("SZDD match length limit outside 3 to 18");
  if (length > kMaxLength) throw CodecError(Error::TooLarge, "4 GiB or more cannot be stored in SZDD");
  Header h;
  h.missingChar = options.missingChar;
  h.length = static_cast<uint32_t>(length);
  uint8_t head[kHeaderSize];
  WriteHeader(h, head);
  write(head, kHeaderSize);
  if (length) Encoder(read, write, length, options).Run();
}

}  // namespace kestrel::szdd
