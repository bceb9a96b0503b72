#pragma once
// Stands in for SetThreadAffinityMask. Linux threads inherit their creator's
// mask (Windows gives them the process's), and Mesa sizes its rasterizer
// pool by the mask of the thread that makes the GL context, so narrowing the
// main thread would narrow every thread started after it.
#include <cstdint>

namespace Orvik::Platform {

class ThreadAffinity {
 public:
  // The calling thread's mask of the first 32 processors, one bit each.
  static uint32_t CurrentMask();
  // Gives the calling thread processors 0..31 as mask says; processors from
  // 32 up keep what they have. False when refused (0 or only processors the
  // thread may not use); the mask is then unchanged.
  static bool SetCurrentMask(uint32_t mask);
};

}  // namespace Orvik::Platform
