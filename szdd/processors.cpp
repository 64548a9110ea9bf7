/*
 * Counts the processors in the affinity mask, falling back to the standard library's figure if
 * that call fails.
 */
#include "szdd/processors.h"

#include <algorithm>
#include <thread>

#if __has_include(<sched.h>)
#include <sched.h>
#endif

namespace kestrel::szdd {

unsigned UsableProcessors() {
#if defined(CPU_COUNT)
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
  // hardware_concurrency may return 0 for an unknown count.
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace kestrel::szdd
