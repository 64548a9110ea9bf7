#include "platform/linux/lz_interruptions.h"

#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstring>
#include <mutex>

namespace kestrel::platform {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kSlots = 32;

// A slot is free (0), being filled (1) or holds a path to remove (2).
struct Slot {
  std::atomic<int> state{0};
  char path[PATH_MAX] = {};
};
// Zero at load (no constructor runs at start-up, which touched a page of each slot).
constinit Slot slots[kSlots];

std::atomic<int> holds{0};        // live InterruptHolds
std::atomic<int> pending{0};      // a signal that came during a hold
std::atomic<bool> ending{false};  // the handler is deciding to end the process

void RemoveTemps() {
  for (Slot& s : slots)
    if (s.state.load() == 2) unlink(s.path);
}

[[noreturn]] void EndBy(int sig) {
  RemoveTemps();
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigaction(sig, &dfl, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  raise(sig);
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);  // delivered here, inside a handler, or at once
  for (;;) pause();
}

void OnInterrupt(int sig) {
  ending.store(true);
  if (holds.load() > 0) {  // a commit is under way: it ends the process when it is done
    pending.store(sig);
    ending.store(false);
    return;
  }
  EndBy(sig);
}

void WatchInterruptions() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int sig : kSignals) {
      struct sigaction old {};
      if (sigaction(sig, nullptr, &old) != 0 || (old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_DFL) continue;
      struct sigaction sa {};
      sa.sa_handler = OnInterrupt;
      sigemptyset(&sa.sa_mask);
      for (int other : kSignals) sigaddset(&sa.sa_mask, other);
      sa.sa_flags = SA_RESTART;
      sigaction(sig, &sa, nullptr);
    }
  });
}

}  // namespace

int RememberTemp(const std::string& path) {
  if (path.size() >= PATH_MAX) return -1;
  WatchInterruptions();
  for (int i = 0; i < kSlots; ++i) {
    int expected = 0;
    if (!slots[i].state.compare_exchange_strong(expected, 1)) continue;
    std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
    slots[i].state.store(2);
    return i;
  }
  return -1;
}

void ForgetTemp(int slot) {
  if (slot >= 0 && slot < kSlots) slots[slot].state.store(0);
}

InterruptHold::InterruptHold() {
  WatchInterruptions();
  holds.fetch_add(1);
  while (ending.load()) sched_yield();  // the handler is ending the process, or sees this hold
}

InterruptHold::~InterruptHold() {
  if (holds.fetch_sub(1) != 1) return;
  if (int sig = pending.exchange(0)) EndBy(sig);
}

}  // namespace kestrel::platform
