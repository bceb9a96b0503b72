#pragma once
// Stands in for QueryPerformanceCounter / QueryPerformanceFrequency: a
// monotonic counter in nanoseconds, consistent across processors.
#include <cstdint>

namespace Orvik::Platform {

class Clock {
 public:
  static int64_t Frequency();
  static int64_t Counter();
  static void SleepMs(int milliseconds);
};

}  // namespace Orvik::Platform
