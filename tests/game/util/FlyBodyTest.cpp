// Butterflies on fixed steps: the wave fitted to whole periods, the depth
// scale, the guards for data without length or speed, the frame lists.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/util/Random.h"
#include "game/util/FlyBody.h"

namespace {

constexpr float kHalfPi = 1.5707964f;

// A butterfly about to take off from spot 0 toward spot 1.
FlyBody TakingOff(FlyFlock& flock, Orvik::Vector3 from, Orvik::Vector3 to, float speed, float frequency) {
  FlyBody body(&flock);
  body.mSpots.push_back(from);
  body.mSpots.push_back(to);
  body.mCurSpot = 0;
  body.mNextSpot = 1;
  body.mLandingHeight = 20.0f;
  body.mSpeed = speed;
  body.mBaseFrequency = frequency;
  body.mState = FlyBody::kTakingOff;
  body.mStateDuration = 0.0f;
  return body;
}

struct WaveCase {
  const char* name;
  float distance, speed, frequency;
  float expectedDuration, expectedFrequency;
};

class Waves : public testing::TestWithParam<WaveCase> {};

TEST_P(Waves, AFlightHoldsAWholeNumberOfWaves) {
  const WaveCase& c = GetParam();
  FlyFlock flock;
  // The flight ends the landing height above the next spot.
  FlyBody body = TakingOff(flock, {0, 0, 1}, {c.distance, 20, 1}, c.speed, c.frequency);
  ASSERT_TRUE(body.NextState());
  EXPECT_EQ(body.mState, FlyBody::kFlying);
  EXPECT_FLOAT_EQ(body.mStateDuration, c.expectedDuration);
  EXPECT_NEAR(body.mFrequency, c.expectedFrequency, 1e-5f);
  // The wave is back on the line where the flight ends.
  if (c.expectedDuration > 0.0f) {
    EXPECT_NEAR(std::sin(body.mFrequency * body.mStateDuration), 0.0f, 1e-4f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Flights, Waves,
    testing::Values(
        // 8 / 2 pi = 1.27 periods: one.
        WaveCase{"HundredPixelsAtTwentyFive", 100, 25, 2, 4, kHalfPi},
        // Exactly half a period over: the higher count, two.
        WaveCase{"HalfAPeriodRoundsUp", 100, 25, 3 * kHalfPi / 2 * 1.0f, 4, 2 * kHalfPi},
        // No way to go: the wave is kept, nothing is divided by zero.
        WaveCase{"NoLength", 0, 25, 2, 0, 2},
        // No speed in the data: one pixel a second.
        WaveCase{"NoSpeed", 4, 0, 2, 4, kHalfPi}),
    [](const testing::TestParamInfo<WaveCase>& info) { return info.param.name; });

TEST(FlyBody, LandingWithoutSpeedTakesAFiniteTime) {
  FlyFlock flock;
  FlyBody body = TakingOff(flock, {0, 0, 1}, {100, 20, 1}, -5, 2);
  body.mState = FlyBody::kFlying;
  ASSERT_TRUE(body.NextState());
  EXPECT_EQ(body.mState, FlyBody::kLanding);
  EXPECT_TRUE(std::isfinite(body.mStateDuration));
  EXPECT_FLOAT_EQ(body.mStateDuration, 60.0f) << "20 px at a third of one pixel a second";
}

TEST(FlyBody, TheScaleFollowsTheDepthAndStaysOnAStraightDrop) {
  FlyFlock flock;
  FlyBody body = TakingOff(flock, {0, 0, 1}, {100, 0, 0.5f}, 25, 2);
  body.mBaseScale = 0.4f;
  body.mState = FlyBody::kFlying;
  body.mStateDuration = 100.0f;
  body.mAmplitude = 0.0f;
  body.mFrequency = 0.0f;
  body.mLandingHeight = 0.0f;
  body.mStateTime = 1.0f;  // a quarter of the way
  ASSERT_TRUE(body.Update(0.0f));
  EXPECT_FLOAT_EQ(body.mX, 25.0f);
  EXPECT_FLOAT_EQ(body.mScale, 0.4f * (1.0f + 0.25f * (0.5f - 1.0f)));

  FlyBody straight = TakingOff(flock, {100, 100, 1}, {100, 300, 0.5f}, 25, 2);
  straight.mScale = 0.7f;
  straight.mState = FlyBody::kFlying;
  straight.mStateDuration = 100.0f;
  straight.mStateTime = 1.0f;
  straight.Update(0.0f);
  EXPECT_EQ(straight.mScale, 0.7f) << "equal x: the scale keeps its value";
}

TEST(FlyBody, OnlyAPerchedButterflyTakesOffBeforeItsTime) {
  FlyFlock flock;
  FlyBody body = TakingOff(flock, {0, 0, 1}, {100, 20, 1}, 25, 2);
  for (uint32_t state : {FlyBody::kFlying, FlyBody::kLanding, FlyBody::kPerched}) {
    body.mState = state;
    body.mStateDuration = 5.0f;
    body.mStateTime = 1.0f;
    // Without a sprite nothing is under the mouse: time alone decides.
    EXPECT_FALSE(body.NextState()) << state;
    EXPECT_EQ(body.mState, state);
  }
}

TEST(FlyBody, AFlockWithoutSpotsOrFramesGetsNoButterfly) {
  FlyFlock flock;
  EXPECT_FALSE(AddFlyBody(flock, "no_such_file.lua", "Butterfly1", "Path1", 0.25f));
  EXPECT_TRUE(flock.mBodies.empty());
}

TEST(FlyBody, FramesFollowTheStateAtItsRate) {
  FlyFlock flock;
  FlyBody body(&flock);
  body.mSitFrames = {3, 4};
  body.mFlyFrames = {1, 2, 5};
  body.mState = FlyBody::kPerched;
  body.mStateTime = 0.3f;  // 4 frames a second: step 1
  body.UpdateFrame();
  EXPECT_EQ(body.mFrame, 4);
  body.mState = FlyBody::kFlying;
  body.mStateTime = 0.05f;  // 40 a second: step 2
  body.UpdateFrame();
  EXPECT_EQ(body.mFrame, 5);
  body.mState = FlyBody::kLanding;  // no landing frames: unchanged
  body.UpdateFrame();
  EXPECT_EQ(body.mFrame, 5);
}

TEST(FlyBody, SpotsRepeatedAtTheSamePlaceAreDropped) {
  FlyFlock flock;
  FlyBody body(&flock);
  body.mSpots.push_back({10, 20, 1});
  EXPECT_TRUE(body.HasSpot(10, 20, 0.5f));
  EXPECT_FALSE(body.HasSpot(10, 21, 1));
}

}  // namespace
