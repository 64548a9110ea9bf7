#pragma once
// Worker threads that run EncodeBlock::Work on submitted blocks, each with its own scratch.
// Destroying the pool stops the workers once their current block is done; blocks still queued are
// dropped.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "szdd/encode_block.h"

namespace kestrel::szdd {

class BlockWorkers {
 public:
  // Starts up to `count` workers; fewer when the system refuses threads (count() tells).
  BlockWorkers(unsigned count, uint32_t maxMatch);
  ~BlockWorkers();
  BlockWorkers(const BlockWorkers&) = delete;
  BlockWorkers& operator=(const BlockWorkers&) = delete;

  unsigned count() const { return static_cast<unsigned>(threads_.size()); }
  void Submit(EncodeBlock& block);
  // Waits until block's Work has returned.
  void Wait(const EncodeBlock& block);

 private:
  void Serve(BlockScratch& scratch);

  std::mutex mutex_;
  std::condition_variable queued_;
  std::condition_variable worked_;
  std::deque<EncodeBlock*> queue_;
  std::vector<const EncodeBlock*> done_;
  bool stopping_ = false;
  std::vector<std::unique_ptr<BlockScratch>> scratch_;
  std::vector<std::thread> threads_;
};

}  // namespace kestrel::szdd
