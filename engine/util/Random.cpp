#include "engine/util/Random.h"

#include <atomic>

namespace Orvik {

namespace {
// The classic linear congruential step with 15 bits taken from the middle.
std::atomic<uint32_t> gRandState{1};

uint32_t Step(uint32_t state) { return state * 1103515245u + 12345u; }
}  // namespace

int Rand() {
  uint32_t state = gRandState.load(std::memory_order_relaxed);
  uint32_t next = Step(state);
  while (!gRandState.compare_exchange_weak(state, next, std::memory_order_relaxed)) next = Step(state);
  return static_cast<int>((next >> 16) & 0x7FFFu);
}

void SeedRand(uint32_t seed) { gRandState.store(seed, std::memory_order_relaxed); }

}  // namespace Orvik
