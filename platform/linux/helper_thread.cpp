/*
 * Narrows a started thread's own affinity mask by one processor: the mask is read, that processor
 * dropped and the rest written back. A new thread inherits its creator's mask, so the result stays
 * within what the creator may use.
 */
#include "platform/linux/helper_thread.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>

namespace kestrel::platform {

std::vector<int> ProcessorsOtherThan(const std::vector<int>& allowed, int cpu) {
  if (std::find(allowed.begin(), allowed.end(), cpu) == allowed.end()) return {};
  std::vector<int> others;
  for (int p : allowed)
    if (p != cpu) others.push_back(p);
  return others;
}

int CurrentProcessor() { return sched_getcpu(); }

bool KeepOffProcessor(std::thread::native_handle_type thread, int cpu) {
  cpu_set_t mask;
  if (cpu < 0 || pthread_getaffinity_np(thread, sizeof mask, &mask) != 0) return false;
  std::vector<int> allowed;
  for (int p = 0; p < CPU_SETSIZE; ++p)
    if (CPU_ISSET(p, &mask)) allowed.push_back(p);
  const std::vector<int> others = ProcessorsOtherThan(allowed, cpu);
  // With a mask of {2} and cpu 2 nothing remains, so the mask stays.
  if (others.empty()) return false;
  CPU_ZERO(&mask);
  for (int p : others) CPU_SET(p, &mask);
  return pthread_setaffinity_np(thread, sizeof mask, &mask) == 0;
}

}  // namespace kestrel::platform
