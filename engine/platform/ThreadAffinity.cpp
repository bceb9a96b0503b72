#include "engine/platform/ThreadAffinity.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <mutex>

namespace Orvik::Platform {

namespace {
std::mutex gMutex;
cpu_set_t gSavedMask;
bool gSaved = false;
}  // namespace

bool ThreadAffinity::PinToFirstProcessor() {
  cpu_set_t current;
  CPU_ZERO(&current);
  if (pthread_getaffinity_np(pthread_self(), sizeof current, &current) != 0) return false;
  {
    std::lock_guard lock(gMutex);
    if (!gSaved) {
      gSavedMask = current;
      gSaved = true;
    }
  }
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &current)) {
      cpu_set_t one;
      CPU_ZERO(&one);
      CPU_SET(cpu, &one);
      return pthread_setaffinity_np(pthread_self(), sizeof one, &one) == 0;
    }
  }
  return false;
}

void ThreadAffinity::RestoreProcessMask() {
  std::lock_guard lock(gMutex);
  if (gSaved) pthread_setaffinity_np(pthread_self(), sizeof gSavedMask, &gSavedMask);
}

uint32_t ThreadAffinity::CurrentMask() {
  cpu_set_t current;
  CPU_ZERO(&current);
  if (pthread_getaffinity_np(pthread_self(), sizeof current, &current) != 0) return 0;
  uint32_t mask = 0;
  for (int cpu = 0; cpu < 32; ++cpu) {
    if (CPU_ISSET(cpu, &current)) mask |= 1u << cpu;
  }
  return mask;
}

void ThreadAffinity::RaisePriority() {
  setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), -10);
}

}  // namespace Orvik::Platform
