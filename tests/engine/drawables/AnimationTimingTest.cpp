/*
 * Drives the animation timing functions with tables of cases: moving a position through a frame
 * list, stepping a track's clock, and blending track keys at a clock time. A table row becomes the
 * parameter of one test, which makes a single call and compares the result, so the rows are
 * independent of one another. A separate sequence test covers the clock because its time and
 * direction carry over from step to step, and another covers a track with no keys.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/AnimationTiming.h"

namespace {

using Orvik::TrackEnd;

// ---- Frame selection ------------------------------------------------------

struct FrameCase {
  std::string name;
  float position;
  float speed;
  float dt;
  std::size_t count;
  bool loop;
  float expectedPosition;
  uint16_t expectedFrame;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the struct's
// namespace. Without it a failing case would be printed as raw bytes.
void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

class FrameSelection : public testing::TestWithParam<FrameCase> {};

TEST_P(FrameSelection, PositionAndFrame) {
  const FrameCase& c = GetParam();
  const float position = Orvik::AdvanceFramePosition(c.position, c.speed, c.dt, c.count, c.loop);
  EXPECT_FLOAT_EQ(position, c.expectedPosition);
  // The frame is looked up from the returned position, so clamping and wrapping are checked
  // through to the frame shown.
  EXPECT_EQ(Orvik::FrameAt(position, c.count), c.expectedFrame);
}

// A looping position that passes the end restarts at exactly 0 and drops the excess: 3.5 + 10 *
// 0.1 = 4.5 gives 0.0, not 0.5. Going backwards keeps it: 0.5 - 1 = -0.5 becomes 3.5 with four
// frames. A one-shot is held between 0 and count - 1, and an empty list leaves the position alone.
const std::vector<FrameCase> kFrameCases = {
    {"QuarterSecondAtTenFramesShowsFrameTwo", 0, 10, 0.25f, 4, false, 2.5f, 2},
    {"OneShotStopsOnLastFrame", 0, 10, 1.0f, 4, false, 3.0f, 3},
    {"LoopPastEndRestartsAtZero", 3.5f, 10, 0.1f, 4, true, 0.0f, 0},
    {"LoopExactlyAtCountRestarts", 3.0f, 10, 0.1f, 4, true, 0.0f, 0},
    {"LoopJustBelowCountStays", 3.0f, 9, 0.1f, 4, true, 3.9f, 3},
    {"ZeroSpeedStays", 1.5f, 0, 1.0f, 4, false, 1.5f, 1},
    {"OneFrameOneShotStaysOnIt", 0, 10, 5.0f, 1, false, 0.0f, 0},
    {"OneFrameLoopStaysOnIt", 0, 10, 0.25f, 1, true, 0.0f, 0},
    {"NegativeSpeedOneShotClampsAtFirstFrame", 0.5f, -10, 0.1f, 4, false, 0.0f, 0},
    {"NegativeSpeedLoopWrapsToLastFrame", 0.5f, -10, 0.1f, 4, true, 3.5f, 3},
    {"NegativeStartPositionIsClamped", -7.0f, 0, 0.0f, 4, false, 0.0f, 0},
    {"EmptyListKeepsPosition", 2.0f, 10, 1.0f, 0, true, 2.0f, 0},
};

// The row name becomes part of the test name, so it has to be unique within its table and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rules, FrameSelection, testing::ValuesIn(kFrameCases),
                         [](const auto& info) { return info.param.name; });

// ---- Track clocks ---------------------------------------------------------

struct ClockCase {
  // time and direction are the state before the step; the expected pair is the state after it.
  std::string name;
  TrackEnd end;
  float time;
  float direction;
  float dt;
  float expectedTime;
  float expectedDirection;
};

void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }

class TrackClock : public testing::TestWithParam<ClockCase> {};

TEST_P(TrackClock, OneStep) {
  const ClockCase& c = GetParam();
  float time = c.time;
  float direction = c.direction;
  // Time and direction are passed as variables because the step updates both in place. The track
  // length is 2 seconds in these tests.
  Orvik::StepTrackClock(time, direction, c.dt, 2.0f, c.end);
  EXPECT_FLOAT_EQ(time, c.expectedTime);
  EXPECT_FLOAT_EQ(direction, c.expectedDirection);
}

// A ping-pong track spends a step at its end: 1.5 + 0.5 reaches 2.0 with direction 0, the next
// step only sets direction -1, and the one after moves to 1.5. A zero step at the end must not
// advance that turn.
const std::vector<ClockCase> kClockCases = {
    {"ForwardInsideTrack", TrackEnd::PingPong, 0.5f, 1, 0.5f, 1.0f, 1},
    {"PingPongReachingEndHolds", TrackEnd::PingPong, 1.5f, 1, 0.5f, 2.0f, 0},
    {"PingPongHeldTurnsBack", TrackEnd::PingPong, 2.0f, 0, 0.5f, 2.0f, -1},
    {"PingPongBackwards", TrackEnd::PingPong, 2.0f, -1, 0.5f, 1.5f, -1},
    {"PingPongBelowZeroTurnsForwards", TrackEnd::PingPong, 0.25f, -1, 0.5f, 0.0f, 1},
    {"PingPongDirectionNeverBelowMinusOne", TrackEnd::PingPong, 2.5f, -0.25f, 1.0f, 2.0f, -1},
    {"ZeroStepKeepsDirectionAtEnd", TrackEnd::PingPong, 2.0f, 0, 0.0f, 2.0f, 0},
    {"ZeroStepKeepsForwardDirectionAtEnd", TrackEnd::PingPong, 2.0f, 1, 0.0f, 2.0f, 1},
    {"RestartAtEnd", TrackEnd::Restart, 1.9f, 1, 0.6f, 0.0f, 1},
    {"HoldAtEnd", TrackEnd::Hold, 1.9f, 1, 0.6f, 2.0f, 1},
    {"RunPastEnd", TrackEnd::Run, 1.9f, 1, 0.6f, 2.5f, 1},
};

INSTANTIATE_TEST_SUITE_P(Rules, TrackClock, testing::ValuesIn(kClockCases),
                         [](const auto& info) { return info.param.name; });

TEST(TrackClockSequence, PausedUpdatesDoNotSpeedUpTheWayBack) {
  float time = 1.5f;
  float direction = 1.0f;
  Orvik::StepTrackClock(time, direction, 0.5f, 2.0f, TrackEnd::PingPong);
  // Ten updates without elapsed time must leave the direction at 0; if they lowered it, the track
  // would turn early or run back faster than -1.
  for (int i = 0; i < 10; ++i) Orvik::StepTrackClock(time, direction, 0.0f, 2.0f, TrackEnd::PingPong);
  Orvik::StepTrackClock(time, direction, 0.5f, 2.0f, TrackEnd::PingPong);  // the hold
  Orvik::StepTrackClock(time, direction, 0.5f, 2.0f, TrackEnd::PingPong);
  EXPECT_FLOAT_EQ(direction, -1.0f);
  EXPECT_FLOAT_EQ(time, 1.5f);
}

// ---- Track interpolation --------------------------------------------------

struct InterpolationCase {
  std::string name;
  Orvik::TrackKeys<3> keys;  // value a, value b, time
  float clock;
  float expectedA;
  float expectedB;
};

void PrintTo(const InterpolationCase& c, std::ostream* os) { *os << c.name; }

class TrackInterpolation : public testing::TestWithParam<InterpolationCase> {};

TEST_P(TrackInterpolation, ValuesAtClock) {
  const InterpolationCase& c = GetParam();
  // The first two values start at -1 so that an untouched slot shows up, and 42 marks the slot
  // that holds the time in a key.
  std::array<float, 3> values{-1, -1, 42};
  Orvik::InterpolateTrack(c.keys, c.clock, values);
  EXPECT_FLOAT_EQ(values[0], c.expectedA);
  EXPECT_FLOAT_EQ(values[1], c.expectedB);
  EXPECT_FLOAT_EQ(values[2], 42.0f) << "the time slot is not interpolated";
}

const Orvik::TrackKeys<3> kTwoKeys = {{0, 10, 0}, {100, 20, 2}};
const Orvik::TrackKeys<3> kThreeKeys = {{0, 0, 0}, {100, 0, 1}, {100, 50, 3}};

// In the second span of three keys, clock 2 lies halfway between times 1 and 3, so b is 25. With
// two keys at the same time the later one wins, which avoids dividing by a span of zero.
const std::vector<InterpolationCase> kInterpolationCases = {
    {"HalfwayBetweenTwoKeys", kTwoKeys, 1.0f, 50, 15},
    {"OnFirstKey", kTwoKeys, 0.0f, 0, 10},
    {"OnLastKey", kTwoKeys, 2.0f, 100, 20},
    {"PastLastKeyHoldsIt", kTwoKeys, 7.0f, 100, 20},
    {"SecondSpanOfThree", kThreeKeys, 2.0f, 100, 25},
    {"SingleKeyHoldsItsValues", {{5, 6, 0}}, 3.0f, 5, 6},
    {"BeforeFirstKeyHoldsIt", {{5, 6, 1}, {15, 16, 2}}, 0.0f, 5, 6},
    {"EqualKeyTimesDoNotDivideByZero", {{5, 6, 1}, {15, 16, 1}}, 1.0f, 15, 16},
};

INSTANTIATE_TEST_SUITE_P(Rules, TrackInterpolation, testing::ValuesIn(kInterpolationCases),
                         [](const auto& info) { return info.param.name; });

TEST(TrackInterpolationEmpty, NoKeysLeaveValuesAlone) {
  std::array<float, 3> values{1, 2, 3};
  Orvik::InterpolateTrack(Orvik::TrackKeys<3>{}, 1.0f, values);
  EXPECT_EQ(values, (std::array<float, 3>{1, 2, 3}));
}

}  // namespace
