#pragma once
// Threads that do work alongside the main thread, started on a processor other than the caller's.
//
// Some kernels place a new thread on its creator's processor and leave it there for milliseconds
// (seen on virtual machines that pack tasks onto few processors), so the two take turns instead of
// running together. Such a thread is therefore allowed every processor its creator may use except
// the one the creator runs on at the start. Where that leaves none, or the processor is unknown, the
// thread keeps its creator's mask. Only placement changes: a thread may still be slow to start.
#include <system_error>
#include <thread>
#include <vector>

namespace kestrel::platform {

// The processors of allowed without cpu, in allowed's order; empty when cpu is not in allowed or
// allowed holds nothing else (the caller then leaves the mask alone).
std::vector<int> ProcessorsOtherThan(const std::vector<int>& allowed, int cpu);

// The processor the calling thread runs on now, or -1 when the kernel does not say.
int CurrentProcessor();

// Restricts a started thread to the processors its creator may use, without cpu (as above).
// Returns whether the mask was changed.
bool KeepOffProcessor(std::thread::native_handle_type thread, int cpu);

// Starts f on a thread of its own, kept off the caller's current processor. When the system refuses
// a new thread (a low process limit), runs f on the calling thread instead and returns no thread.
template <typename F>
std::jthread StartHelperThread(F f) {
  const int cpu = CurrentProcessor();
  try {
    std::jthread thread(f);
    KeepOffProcessor(thread.native_handle(), cpu);
    return thread;
  } catch (const std::system_error&) {
    f();
    return {};
  }
}

}  // namespace kestrel::platform
