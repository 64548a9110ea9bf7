#include "szdd/block_workers.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <system_error>

namespace kestrel::szdd {

namespace {
// How long an idle worker keeps looking for a block before it sleeps: about a block's reading in.
constexpr auto kLookForWork = std::chrono::microseconds(50);
}  // namespace

BlockWorkers::BlockWorkers(unsigned count, uint32_t maxMatch) : maxMatch_(maxMatch), threads_(count) {
  serving_ = count;
  Spawn(0);
  std::lock_guard<std::mutex> lock(mutex_);
  // The first worker starts the others: when it cannot start, there are none.
  if (!threads_.empty() && !threads_[0].joinable()) threads_.clear();
}

BlockWorkers::~BlockWorkers() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  stoppingSoon_.store(true, std::memory_order_relaxed);
  queued_.notify_all();
  // In order: a worker's slot is filled by the one that started it, which is joined before.
  for (std::thread& t : threads_)
    if (t.joinable()) t.join();
}

// Worker i starts workers 2i + 1 and 2i + 2: starting a thread takes long enough (a stack to map)
// that starting them all from the caller would hold up its reading of the first blocks.
void BlockWorkers::Spawn(unsigned i) {
  if (i >= threads_.size()) return;
  std::thread worker;
  try {
    worker = std::thread([this, i] { Run(i); });
  } catch (const std::system_error&) {
    // Fewer workers: this one and those it would have started.
  }
  std::lock_guard<std::mutex> lock(mutex_);
  if (worker.joinable()) {
    threads_[i] = std::move(worker);
  } else {
    serving_ -= Subtree(i);
    worked_.notify_all();
  }
}

// Worker i and those it starts, directly or not.
unsigned BlockWorkers::Subtree(unsigned i) const {
  const size_t n = threads_.size();
  unsigned count = 0;
  for (size_t first = i, width = 1; first < n; first = 2 * first + 1, width *= 2)
    count += static_cast<unsigned>(std::min(width, n - first));
  return count;
}

void BlockWorkers::Submit(EncodeBlock& block) {
  bool wake;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(&block);
    queuedCount_.store(queue_.size(), std::memory_order_relaxed);
    wake = sleeping_ > 0;
  }
  if (wake) queued_.notify_one();
}

void BlockWorkers::Wait(const EncodeBlock& block) {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    const auto found = std::find(done_.begin(), done_.end(), &block);
    if (found != done_.end()) {
      done_.erase(found);
      awaited_ = nullptr;
      return;
    }
    if (serving_ == 0) throw std::bad_alloc();  // no worker could make its scratch
    awaited_ = &block;
    worked_.wait(lock);
  }
}

// Each worker makes its own scratch, so that its pages are first touched on its own processor
// and in parallel rather than one after another on the caller's thread.
void BlockWorkers::Run(unsigned i) {
  Spawn(2 * i + 1);
  Spawn(2 * i + 2);
  std::unique_ptr<BlockScratch> scratch;
  try {
    scratch = std::make_unique<BlockScratch>(maxMatch_, true);
  } catch (const std::bad_alloc&) {
    std::lock_guard<std::mutex> lock(mutex_);
    --serving_;
    worked_.notify_all();
    return;
  }
  Serve(*scratch);
}

bool BlockWorkers::QueuedSoon() const {
  const auto until = std::chrono::steady_clock::now() + kLookForWork;
  for (;;) {
    for (int i = 0; i < 64; ++i) {
      if (queuedCount_.load(std::memory_order_relaxed) > 0 || stoppingSoon_.load(std::memory_order_relaxed))
        return true;
    }
    if (std::chrono::steady_clock::now() >= until) return false;
  }
}

void BlockWorkers::Serve(BlockScratch& scratch) {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    if (stopping_) return;
    if (queue_.empty()) {
      lock.unlock();
      const bool soon = QueuedSoon();
      lock.lock();
      if (!soon) {
        ++sleeping_;
        queued_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        --sleeping_;
      }
      continue;
    }
    EncodeBlock* block = queue_.front();
    queue_.pop_front();
    queuedCount_.store(queue_.size(), std::memory_order_relaxed);
    lock.unlock();
    block->Work(scratch);
    lock.lock();
    done_.push_back(block);
    if (awaited_ == block) worked_.notify_one();
  }
}

}  // namespace kestrel::szdd
