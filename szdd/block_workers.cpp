/*
 * Runs blocks on threads through a queue and a done list, both under one mutex. Submit queues a
 * pointer, Serve works on the block with the mutex released, and Wait takes it off the done list.
 * A submitted block must therefore stay alive until Wait returns, and each Submit allows one Wait;
 * with no workers Wait would not return.
 */
#include "szdd/block_workers.h"

#include <algorithm>
#include <system_error>

namespace kestrel::szdd {

BlockWorkers::BlockWorkers(unsigned count, uint32_t maxMatch) {
  // All scratch exists before the first thread starts, so the vector does not change while workers
  // index it.
  for (unsigned i = 0; i < count; ++i) scratch_.push_back(std::make_unique<BlockScratch>(maxMatch));
  try {
    for (unsigned i = 0; i < count; ++i) threads_.emplace_back([this, i] { Serve(*scratch_[i]); });
  } catch (const std::system_error&) {
    // Fewer workers; the caller works alone when there are none.
  }
}

BlockWorkers::~BlockWorkers() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  queued_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void BlockWorkers::Submit(EncodeBlock& block) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(&block);
  }
  queued_.notify_one();
}

void BlockWorkers::Wait(const EncodeBlock& block) {
  std::unique_lock<std::mutex> lock(mutex_);
  worked_.wait(lock, [&] { return std::find(done_.begin(), done_.end(), &block) != done_.end(); });
  done_.erase(std::find(done_.begin(), done_.end(), &block));
}

void BlockWorkers::Serve(BlockScratch& scratch) {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    queued_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    EncodeBlock* block = queue_.front();
    queue_.pop_front();
    lock.unlock();
    block->Work(scratch);
    lock.lock();
    done_.push_back(block);
    // Wakes every waiter, since each may be waiting for a different block.
    worked_.notify_all();
  }
}

}  // namespace kestrel::szdd
