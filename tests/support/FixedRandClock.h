#pragma once
// The clock the random numbers are seeded from, fixed while it lives: the
// menu seeds them from the time, and what moves on a screen (the cut
// scene's dust, the map's animals) follows them, so a test that compares
// pictures fails on a fault, never on the second it started in. The real
// clock comes back when it goes, however the test ends.
#include <cstdint>

#include "engine/util/Random.h"

namespace TestSupport {

class FixedRandClock {
 public:
  explicit FixedRandClock(int64_t seconds) { Orvik::FixRandClock(seconds); }
  ~FixedRandClock() { Orvik::FixRandClock(-1); }
  FixedRandClock(const FixedRandClock&) = delete;
  FixedRandClock& operator=(const FixedRandClock&) = delete;
};

}  // namespace TestSupport
