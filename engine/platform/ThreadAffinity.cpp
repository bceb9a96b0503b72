/*
 * Reads and changes the calling thread's processor set through a 32-bit mask. A failed read gives
 * 0, which SetCurrentMask refuses.
 */
#include "engine/platform/ThreadAffinity.h"

#include <pthread.h>
#include <sched.h>

namespace Orvik::Platform {

namespace {
constexpr int kMaskBits = 32;
}  // namespace

uint32_t ThreadAffinity::CurrentMask() {
  cpu_set_t current;
  CPU_ZERO(&current);
  if (pthread_getaffinity_np(pthread_self(), sizeof current, &current) != 0) return 0;
  uint32_t mask = 0;
  for (int cpu = 0; cpu < kMaskBits; ++cpu) {
    if (CPU_ISSET(cpu, &current)) mask |= 1u << cpu;
  }
  return mask;
}

bool ThreadAffinity::SetCurrentMask(uint32_t mask) {
  if (mask == 0) return false;
  cpu_set_t wanted;
  CPU_ZERO(&wanted);
  // Starts from the present set, because the loop rewrites only processors 0 to 31; starting from
  // an empty one would take away those from 32 up.
  if (pthread_getaffinity_np(pthread_self(), sizeof wanted, &wanted) != 0) return false;
  for (int cpu = 0; cpu < kMaskBits; ++cpu) {
    if (mask & (1u << cpu)) {
      CPU_SET(cpu, &wanted);
    } else {
      CPU_CLR(cpu, &wanted);
    }
  }
  return pthread_setaffinity_np(pthread_self(), sizeof wanted, &wanted) == 0;
}

}  // namespace Orvik::Platform
