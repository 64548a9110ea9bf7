#pragma once
// Worker threads that run EncodeBlock::Work on submitted blocks, each with its own scratch.
// Destroying the pool stops the workers once their current block is done; blocks still queued are
// dropped.
//
// Waking a sleeping thread costs tens of microseconds on some systems (a virtual machine's
// processors), as much as a block's work on data without matches: so an idle worker first looks
// for work for a short while before it sleeps, a block is only announced to sleeping workers, and
// a finished block wakes the caller only when the caller waits for it.
#include <atomic>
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
  // Starts `count` workers, or fewer when the system refuses threads: count() is 0 when not even
  // the first could start (the caller then works alone); the others start in the background.
  BlockWorkers(unsigned count, uint32_t maxMatch);
  ~BlockWorkers();
  BlockWorkers(const BlockWorkers&) = delete;
  BlockWorkers& operator=(const BlockWorkers&) = delete;

  unsigned count() const { return static_cast<unsigned>(threads_.size()); }
  void Submit(EncodeBlock& block);
  // Waits until block's Work has returned; throws std::bad_alloc when no worker could make its
  // scratch.
  void Wait(const EncodeBlock& block);

 private:
  void Spawn(unsigned i);
  unsigned Subtree(unsigned i) const;
  void Run(unsigned i);
  void Serve(BlockScratch& scratch);
  // Whether a block was queued within a short while, looked at without the lock.
  bool QueuedSoon() const;

  std::mutex mutex_;
  std::condition_variable queued_;
  std::condition_variable worked_;
  std::deque<EncodeBlock*> queue_;
  std::atomic<size_t> queuedCount_{0};  // queue_.size(), for looking without the lock
  std::vector<const EncodeBlock*> done_;
  const EncodeBlock* awaited_ = nullptr;  // the block the caller sleeps on
  unsigned sleeping_ = 0;                 // workers waiting on queued_
  bool stopping_ = false;
  std::atomic<bool> stoppingSoon_{false};
  unsigned serving_ = 0;  // workers started or to be started, less those that gave up
  const uint32_t maxMatch_;
  std::vector<std::thread> threads_;  // worker i in slot i, once started
};

}  // namespace kestrel::szdd
