/*
 * Keeps one atomic 32-bit state that a compare-and-swap loop advances, so concurrent calls take
 * successive steps.
 */
#include "engine/util/Random.h"

#include <atomic>
#include <ctime>

namespace Orvik {

namespace {
// The classic linear congruential step with 15 bits taken from the middle.
std::atomic<uint32_t> gRandState{1};
// A negative value means that no time is fixed, which leaves 0 usable as a fixed time.
std::atomic<int64_t> gFixedClock{-1};

uint32_t Step(uint32_t state) { return state * 1103515245u + 12345u; }
}  // namespace

int Rand() {
  uint32_t state = gRandState.load(std::memory_order_relaxed);
  uint32_t next = Step(state);
  while (!gRandState.compare_exchange_weak(state, next, std::memory_order_relaxed)) next = Step(state);
  // From seed 1 the state becomes 1103527590, whose upper half gives 16838.
  return static_cast<int>((next >> 16) & 0x7FFFu);
}

void SeedRand(uint32_t seed) { gRandState.store(seed, std::memory_order_relaxed); }

void SeedRandFromClock() {
  const int64_t fixed = gFixedClock.load(std::memory_order_relaxed);
  SeedRand(static_cast<uint32_t>(fixed >= 0 ? fixed : static_cast<int64_t>(std::time(nullptr))));
}

void FixRandClock(int64_t seconds) { gFixedClock.store(seconds, std::memory_order_relaxed); }

}  // namespace Orvik
