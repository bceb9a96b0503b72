#pragma once
// Stands in for SetThreadAffinityMask and thread priorities. Linux threads
// inherit their creator's mask, so a thread started after the main thread
// was pinned takes the saved mask back with RestoreProcessMask.
#include <cstdint>

namespace Orvik::Platform {

class ThreadAffinity {
 public:
  // Pins the calling thread to the first processor of its current mask and
  // keeps the previous mask for RestoreProcessMask. False when it failed.
  static bool PinToFirstProcessor();
  // Gives the calling thread the mask saved by the first pin (a no-op when
  // nothing was pinned).
  static void RestoreProcessMask();
  // The calling thread's mask of the first 32 processors, one bit each.
  static uint32_t CurrentMask();
  // Best effort: a higher priority for time-critical threads (sound), which
  // needs privileges; failures are ignored.
  static void RaisePriority();
};

}  // namespace Orvik::Platform
