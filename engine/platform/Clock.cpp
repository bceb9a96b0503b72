/*
 * Serves the steady clock as a count of nanoseconds, so the difference of two Counter values
 * divided by Frequency is a time in seconds.
 */
#include "engine/platform/Clock.h"

#include <chrono>
#include <thread>

namespace Orvik::Platform {

int64_t Clock::Frequency() { return 1'000'000'000; }

int64_t Clock::Counter() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void Clock::SleepMs(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace Orvik::Platform
