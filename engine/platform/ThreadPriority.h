#pragma once
// Stands in for SetThreadPriority. Linux gives a thread more time through its
// nice value, which only a privileged process may lower, so every change is
// best effort and a refusal is ignored.
namespace Orvik::Platform {

class ThreadPriority {
 public:
  // The calling thread's id as the scheduler knows it.
  static long CurrentThreadId();
  // THREAD_PRIORITY_TIME_CRITICAL for the thread with that id.
  static void SetTimeCritical(long threadId);
};

}  // namespace Orvik::Platform
