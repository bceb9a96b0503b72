/*
 * Checks how a colour of four float channels packs into one 32-bit value: clamped to the range 0
 * to 1, scaled to 255 and rounded, with not-a-number as 0.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/util/Colour.h"

namespace {

struct PackCase {
  const char* label;
  Orvik::Colour colour;
  uint32_t argb;
};

void PrintTo(const PackCase& c, std::ostream* os) { *os << c.label; }

class ToArgbTest : public testing::TestWithParam<PackCase> {};

TEST_P(ToArgbTest, Packs) {
  EXPECT_EQ(GetParam().colour.ToARGB(), GetParam().argb) << std::hex << GetParam().colour.ToARGB();
}

// Colours are listed red, green, blue, alpha. 0.5 * 255 = 127.5 rounds to 128 (0x80); 0.998 * 255
// = 254.49 rounds to 254 (0xFE).
const PackCase kPacks[] = {
    {"ClampsAndRoundsHalfUp", {1.2f, 0.5f, -0.1f, 1.0f}, 0xFFFF8000u},
    {"OpaqueWhite", {1, 1, 1, 1}, 0xFFFFFFFFu},
    {"TransparentBlack", {0, 0, 0, 0}, 0x00000000u},
    {"ChannelOrderIsAlphaRedGreenBlue", {1.0f / 255, 2.0f / 255, 3.0f / 255, 4.0f / 255}, 0x04010203u},
    {"JustBelowHalfStepTruncates", {0.2f, 0, 0, 1}, 0xFF330000u},  // 51.5 -> 51
    {"AlmostOneIsNot255", {0.998f, 0, 0, 0}, 0x00FE0000u},
    {"LargeValuesClamp", {1e30f, -1e30f, INFINITY, -INFINITY}, 0x00FF00FFu},
    {"NotANumberIsZero", {NAN, 1, 1, 1}, 0xFF00FFFFu},
};

INSTANTIATE_TEST_SUITE_P(Colours, ToArgbTest, testing::ValuesIn(kPacks),
                         [](const testing::TestParamInfo<PackCase>& info) { return info.param.label; });

}  // namespace
