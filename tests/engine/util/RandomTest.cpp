// The engine's random numbers: 15 bits, repeatable from a seed, and the
// range helper the particles draw from.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/util/NumberFit.h"
#include "engine/util/Random.h"

namespace {

// Seeding changes the generator's shared state, so every call restarts the sequence and two calls
// with one seed can be compared.
std::vector<int> Draw(uint32_t seed, int count) {
  Orvik::SeedRand(seed);
  std::vector<int> values;
  for (int i = 0; i < count; ++i) values.push_back(Orvik::Rand());
  return values;
}

// With 20000 draws from 32768 values, both outer bands of 100 are practically certain to be hit,
// and the fixed seed keeps the outcome the same on each run.
TEST(Random, SeedRepeatsTheSequenceAndValuesSpanFifteenBits) {
  const std::vector<int> first = Draw(7, 20000);
  EXPECT_EQ(first, Draw(7, 20000));
  EXPECT_NE(first, Draw(8, 20000));
  const auto [low, high] = std::minmax_element(first.begin(), first.end());
  EXPECT_GE(*low, 0);
  EXPECT_LT(*low, 100);
  EXPECT_LE(*high, Orvik::kRandMax);
  EXPECT_GT(*high, Orvik::kRandMax - 100);
}

TEST(Random, RangeStaysBetweenItsEndsAndAnEmptyRangeGivesItsStart) {
  Orvik::SeedRand(1);
  for (int i = 0; i < 1000; ++i) {
    const float value = Orvik::RandRange(2.0f, 5.0f);
    EXPECT_GE(value, 2.0f);
    EXPECT_LE(value, 5.0f);
  }
  EXPECT_EQ(Orvik::RandRange(3.0f, 3.0f), 3.0f);
  // A range whose end lies below its start counts as empty, so the start comes back.
  EXPECT_EQ(Orvik::RandRange(3.0f, -1.0f), 3.0f);
}

// These overloads take explicit limits: 12.9 truncates to 12, and -7.5 stops at -5.
TEST(NumberRange, WildNumbersBecomeTheNearestEnd) {
  EXPECT_EQ(Orvik::ClampToInteger<uint32_t>(12.9f, 0u, 100u), 12u);
  EXPECT_EQ(Orvik::ClampToInteger<uint32_t>(1e20f, 0u, 100u), 100u);
  EXPECT_EQ(Orvik::ClampToInteger<uint32_t>(-3.0f, 0u, 100u), 0u);
  EXPECT_EQ(Orvik::ClampToInteger<uint16_t>(std::numeric_limits<float>::quiet_NaN(), 0, 9), 0);
  EXPECT_EQ(Orvik::ClampToInteger<int32_t>(-7.5f, -5, 5), -5);
}

}  // namespace
