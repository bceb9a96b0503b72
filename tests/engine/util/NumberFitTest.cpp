// The one way numbers from data become integers: truncation towards zero
// when the result fits, refusal or clamping when it does not.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/util/NumberFit.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct FitCase {
  std::string name;
  double value;
  bool fitsInt;
  int asInt;         // when it fits, else what clamping gives
  bool fitsUint16;
  uint16_t asUint16;  // likewise
};

class NumberFit : public testing::TestWithParam<FitCase> {};

// The starting values 12345 and 7 are not expected results of any case, so they reveal whether a
// refusal wrote to the output.
TEST_P(NumberFit, FitsOrIsClampedIntoTheRange) {
  const FitCase& c = GetParam();
  int asInt = 12345;
  EXPECT_EQ(Orvik::FitInteger(c.value, asInt), c.fitsInt);
  EXPECT_EQ(asInt, c.fitsInt ? c.asInt : 12345) << "a refused value leaves the output alone";
  EXPECT_EQ(Orvik::ClampToInteger<int>(c.value), c.asInt);

  uint16_t asUint16 = 7;
  EXPECT_EQ(Orvik::FitInteger(c.value, asUint16), c.fitsUint16);
  EXPECT_EQ(asUint16, c.fitsUint16 ? c.asUint16 : 7);
  EXPECT_EQ(Orvik::ClampToInteger<uint16_t>(c.value), c.asUint16);
}

// Truncation comes before the range check: -0.5 becomes 0 and fits uint16_t, and 65535.5 becomes
// 65535, but -2.9 becomes -2 and is refused. Not-a-number has no nearest end and clamps to 0. The
// lowest int is written as a subtraction because 2147483648 is not an int literal.
const FitCase kFits[] = {
    {"Zero", 0.0, true, 0, true, 0},
    {"TruncatedTowardsZero", 2.9, true, 2, true, 2},
    {"NegativeTruncatedTowardsZero", -2.9, true, -2, false, 0},
    {"SmallNegativeTruncatesToZero", -0.5, true, 0, true, 0},
    {"IntMax", 2147483647.0, true, 2147483647, false, 65535},
    {"JustPastIntMax", 2147483648.0, false, 2147483647, false, 65535},
    {"IntMin", -2147483648.0, true, -2147483647 - 1, false, 0},
    {"JustPastIntMin", -2147483649.0, false, -2147483647 - 1, false, 0},
    {"Uint16Max", 65535.5, true, 65535, true, 65535},
    {"JustPastUint16", 65536.0, true, 65536, false, 65535},
    {"Huge", 1e300, false, 2147483647, false, 65535},
    {"Infinite", kInf, false, 2147483647, false, 65535},
    {"MinusInfinite", -kInf, false, -2147483647 - 1, false, 0},
    {"NotANumber", kNaN, false, 0, false, 0},
};

INSTANTIATE_TEST_SUITE_P(Values, NumberFit, testing::ValuesIn(kFits),
                         [](const testing::TestParamInfo<FitCase>& info) { return info.param.name; });

// The largest int64_t, 2^63 - 1, has no exact double and rounds up to 2^63. A check for value <=
// max done in double would therefore accept 2^63, whereas the lower end, -2^63, is exact and must
// fit.
TEST(NumberFit64, TheEdgesOfSixtyFourBitsAreExact) {
  int64_t out = 0;
  EXPECT_FALSE(Orvik::FitInteger(9223372036854775808.0, out)) << "2^63 is one past the range";
  EXPECT_TRUE(Orvik::FitInteger(-9223372036854775808.0, out));
  EXPECT_EQ(out, std::numeric_limits<int64_t>::min());
  EXPECT_EQ(Orvik::ClampToInteger<int64_t>(1e19), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(Orvik::ClampToInteger<uint64_t>(-1.0), 0u);
}

}  // namespace
