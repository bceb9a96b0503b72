#pragma once
// The engine's one random generator: integers 0..32767, the same sequence
// for the same seed on every platform, so seeded runs repeat exactly. The
// state is shared by the whole process and safe to call from any thread.
#include <cstdint>

namespace Orvik {

constexpr int kRandMax = 32767;

// The next number, 0..kRandMax.
int Rand();
void SeedRand(uint32_t seed);
// Seeds from the current time in seconds, or from the time fixed for a
// repeatable run.
void SeedRandFromClock();
// A negative time puts the real clock back.
void FixRandClock(int64_t seconds);

// A uniform number in 0..1, both ends included.
inline float RandUnit() { return static_cast<float>(Rand()) / static_cast<float>(kRandMax); }

// a when b <= a, else a uniform number between a and b.
inline float RandRange(float a, float b) {
  if (b <= a) return a;
  return a + (b - a) * RandUnit();
}

}  // namespace Orvik
