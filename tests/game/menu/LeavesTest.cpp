// The leaves' wind and rocking, on simulated time.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/script/LuaObject.h"
#include "engine/script/LuaScript.h"
#include "engine/script/LuaStackGuard.h"
#include "game/menu/Leaves.h"

namespace {

// Exercises a Leaves object alone, with no game running. A Lua table named Set is parsed into
// pictures and leaves, time is then advanced in steps of a sixtieth of a second, and the public
// fields are compared with values worked out by hand.
constexpr float kDt = 1.0f / 60.0f;

// Rounds to the nearest whole frame, so that 2/3 s gives 40 updates even if the division comes out
// just below 40.
void Step(Leaves& leaves, float seconds) {
  for (int i = 0, n = static_cast<int>(std::lround(seconds / kDt)); i < n; ++i) leaves.Update(kDt);
}

// The script must define a global called Set. The guard is declared after the script, so it ends
// while the script still exists.
void Parse(Leaves& leaves, const char* lua) {
  Orvik::LuaScript script;
  ASSERT_FALSE(script.DoString(lua)) << "true means it failed";
  Orvik::LuaStackGuard guard(script);
  leaves.Parse(script.GetGlobal("Set"));
}

TEST(Leaves, AGustRisesMeetsItsFallingTargetAndIsCalmTwoSecondsLater) {
  Leaves leaves;
  Parse(leaves, "Set = { SrcRectList = { {0, 0, 8, 8, 0, -4} }, LeavesList = { {10, 10, 0, 1, 0, 1, 1, 1, 1} } }");
  EXPECT_FLOAT_EQ(leaves.mBaseWind, 0.05f) << "no Velocity: the calm default";
  leaves.AddWind(30);
  EXPECT_FLOAT_EQ(leaves.mTargetWind, 0.25f) << "0.05 + 3, held at five times the calm";
  Step(leaves, 2.0f / 3.0f);
  EXPECT_NEAR(leaves.mWind, 0.183f, 0.005f);
  EXPECT_NEAR(leaves.mTargetWind, 0.183f, 0.005f);
  // 78 frames, which with the 40 before make 118, two short of two seconds. The three that follow
  // reach 121, just past them.
  Step(leaves, 4.0f / 3.0f - 2 * kDt);
  EXPECT_GT(leaves.mWind, 0.05f) << "still settling just before two seconds";
  Step(leaves, 3 * kDt);
  EXPECT_FLOAT_EQ(leaves.mWind, 0.05f);
  EXPECT_FLOAT_EQ(leaves.mTargetWind, 0.05f);
}

TEST(Leaves, CalmLeavesRockOneRadianASecondWithinTheirSwing) {
  Leaves leaves;
  Parse(leaves, "Set = { Velocity = 0.05, SrcRectList = { {0, 0, 8, 8, 0, -4} },"
                "        LeavesList = { {10, 10, 0.5, 1, 0, 1, 1, 1, 1} } }");
  ASSERT_EQ(leaves.mLeaves.size(), 1u);
  // Both start far outside the leaf's range, so the first frame replaces them.
  float lowest = 10, highest = -10;
  for (int i = 0; i < 120; ++i) {
    leaves.Update(kDt);
    lowest = std::min(lowest, leaves.mLeaves[0].rotation);
    highest = std::max(highest, leaves.mLeaves[0].rotation);
  }
  EXPECT_NEAR(leaves.mLeaves[0].phase, 2.0f, 1e-3f);
  // The leaf's own 0.5 counts twice, as a shift of the phase (2.0 + 0.5 = 2.5) and as the angle to
  // which the swing is added.
  EXPECT_NEAR(leaves.mLeaves[0].rotation, std::fabs(std::sin(2.5f)) * Leaves::kSwing + 0.5f, 1e-5f);
  EXPECT_GE(lowest, 0.5f);
  EXPECT_LE(highest, 0.5f + Leaves::kSwing + 1e-6f);
}

TEST(Leaves, MalformedEntriesAndMissingPicturesAreLeftOut) {
  Leaves leaves;
  Parse(leaves, "Set = { SrcRectList = { {0, 0, 8, 8, 0}, {0, 0, 8, 8, 0, 1}, {0, 0, 8, 8, 'x', 1} },"
                "        LeavesList = { {1, 1, 0, 1, 0, 1, 1, 1, 1}, {2, 2, 0, 1, 0, 1, 'red', 1, 1},"
                "                       {3, 3, 0, 1, 1, 1, 1, 1, 1}, {4, 4, 0, 1, 0, 1, 1, 1} } }");
  EXPECT_EQ(leaves.mSrcRects.size(), 1u) << "five numbers, or a string, make no picture";
  // The fifth number picks a picture, counting from 0 among those kept, not those listed: three
  // are listed but one is kept, so 1 is already out of range.
  ASSERT_EQ(leaves.mLeaves.size(), 1u) << "a string, eight numbers, or picture 1 of one make no leaf";
  EXPECT_EQ(leaves.mLeaves[0].x, 1.0f);
}

TEST(Leaves, TheTintHalvesEveryLeafsAlphaAndKeepsTheirColours) {
  Leaves leaves;
  Parse(leaves, "Set = { SrcRectList = { {0, 0, 8, 8, 0, 0} },"
                "        LeavesList = { {1, 1, 0, 1, 0, 0.2, 0.4, 0.6, 0.8}, {2, 2, 0, 1, 0, 1, 1, 1, 1} } }");
  leaves.SetColour(1, 1, 1, 0.5f);
  for (const Leaves::LeafStruct& leaf : leaves.mLeaves) {
    EXPECT_EQ(leaf.tintAlpha, 0.5f);
    EXPECT_EQ(leaf.tintRed, 1.0f);
  }
  // The tint has fields of its own, and the parsed colour must stay as it was; multiplied in, the
  // alpha would read 0.4.
  EXPECT_EQ(leaves.mLeaves[0].red, 0.2f);
  EXPECT_EQ(leaves.mLeaves[0].alpha, 0.8f);
}

}  // namespace
