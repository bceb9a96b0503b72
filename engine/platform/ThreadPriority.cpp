#include "engine/platform/ThreadPriority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Orvik::Platform {

namespace {
constexpr int kTimeCriticalNice = -10;
}  // namespace

long ThreadPriority::CurrentThreadId() { return static_cast<long>(syscall(SYS_gettid)); }

void ThreadPriority::SetTimeCritical(long threadId) {
  if (threadId <= 0) return;
  // EPERM without the capability: the thread keeps its priority.
  setpriority(PRIO_PROCESS, static_cast<id_t>(threadId), kTimeCriticalNice);
}

}  // namespace Orvik::Platform
