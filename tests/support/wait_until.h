#pragma once
// Polls a condition until it holds or the time is up: every wait in a test has a limit.
#include <chrono>
#include <functional>
#include <thread>

namespace kestrel::test {

// True as soon as done() is; false when it still is not after timeout.
inline bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace kestrel::test
