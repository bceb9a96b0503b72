// Key-framed paths: points added one by one, the two table forms, the clock
// with and without loop, the bounds checks and the summed keys of copies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/script/LuaScript.h"
#include "engine/script/LuaStackGuard.h"
#include "engine/particle/Moveable.h"
#include "tests/support/AssertionRecorder.h"

using Orvik::Moveable;
using Orvik::Vector2;

namespace {

// The keys alone, so that a whole path can be compared in one line.
std::vector<float> Keys(const Moveable& path) {
  std::vector<float> keys;
  for (const auto& frame : path.mKeys) keys.push_back(frame.key);
  return keys;
}

// The path read from `Path = { ... }`.
Moveable FromLua(const std::string& body, Moveable path = Moveable()) {
  // The script lives only for this call; the path is returned by value and outlasts it. A test can
  // pass in a path that already has points to see what the table leaves alone.
  Orvik::LuaScript script;
  EXPECT_FALSE(script.DoString("Path = { " + body + " }"));
  Orvik::LuaStackGuard guard(script);
  path.LoadData(script.GetGlobal("Path"));
  return path;
}

// The two points get the keys 0 and 100, so a velocity of 50 takes two seconds from end to end.
Moveable Line(float velocity, bool loop) {
  Moveable path;
  path.AddPoint({0, 0});
  path.AddPoint({100, 0});
  path.mVelocity = velocity;
  path.mLoop = loop;
  return path;
}

TEST(Moveable, PointsCarryTheirPathLength) {
  Moveable path;
  path.AddPoint({10, 10});
  // The step from (10, 10) is 3 across and 4 down, so 5 long; the next is 10 straight down, which
  // makes the key 15.
  path.AddPoint({13, 14});
  path.AddPoint({13, 24});
  EXPECT_EQ(Keys(path), (std::vector<float>{0, 5, 15}));

  // The points now lie 4 and 10 apart, and the sums start from the first key: 2, 6, 16.
  path.mKeys[1].x = 10;  // moved by hand: lengths recomputed, key 0 kept
  path.mKeys[2].x = 10;
  path.mKeys[0].key = 2;
  path.RecalcKeys();
  EXPECT_EQ(Keys(path), (std::vector<float>{2, 6, 16}));

  path.ClearPoints();
  EXPECT_EQ(path.GetCount(), 0u);
}

TEST(Moveable, HalfwayAfterOneSecondAndDoneAfterTwo) {
  Moveable path = Line(50, false);
  Vector2 position(-1, -1);
  // The clock runs in key units, time multiplied by velocity: 50 of 100 is halfway.
  ASSERT_TRUE(path.Update(1.0f, position));
  EXPECT_FLOAT_EQ(position.x, 50);
  EXPECT_FLOAT_EQ(position.y, 0);

  position = Vector2(-1, -1);
  EXPECT_FALSE(path.Update(1.0f, position));
  EXPECT_EQ(position, Vector2(-1, -1)) << "the end leaves the position alone";
  EXPECT_FLOAT_EQ(path.mTime, 100) << "the clock stops on the last key";
  EXPECT_FALSE(path.Update(5.0f, position));
  EXPECT_FLOAT_EQ(path.mTime, 100);
}

TEST(Moveable, LoopingPathShowsTheLastPointOnTheWrapFrameThenStartsAgain) {
  Moveable path = Line(50, true);
  Vector2 position;
  // 2.5 seconds would take the clock to 125. It goes back to 0 and not to 25, so the overshoot is
  // lost and the next half second ends at 25.
  EXPECT_TRUE(path.Update(2.5f, position));
  EXPECT_FLOAT_EQ(position.x, 100);
  EXPECT_FLOAT_EQ(path.mTime, 0);
  EXPECT_TRUE(path.Update(0.5f, position));
  EXPECT_FLOAT_EQ(position.x, 25);
}

TEST(Moveable, OnePointAndEmptyPathsNeverMove) {
  Moveable empty;
  Vector2 position(7, 7);
  EXPECT_FALSE(empty.Update(1.0f, position));

  Moveable one;
  one.AddPoint({5, 5});
  // With a single point the first key is also the last, so the clock stops at 3 although the step
  // would have taken it to 10.
  one.mKeys[0].key = 3;
  one.mVelocity = 10;
  EXPECT_FALSE(one.Update(1.0f, position));
  EXPECT_EQ(position, Vector2(7, 7));
  EXPECT_FLOAT_EQ(one.mTime, 3);
}

TEST(Moveable, EqualKeysDoNotDivideByZero) {
  // The keys are 0, 0 and 10. At clock 5 the position lies in the second stretch, 4 + 10 * 5 / 10
  // = 9; dividing by the length of the first would give no usable number.
  Moveable path;
  path.AddPoint({4, 4});
  path.AddPoint({4, 4});
  path.AddPoint({14, 4});
  path.mVelocity = 5;
  Vector2 position;
  ASSERT_TRUE(path.Update(1.0f, position));
  EXPECT_FLOAT_EQ(position.x, 9);
}

TEST(Moveable, ClockBeforeTheFirstKeyExtrapolatesBackwards) {
  // The third number of a List3 row is a step, so the keys are 10 and 20. At clock 5 the share of
  // the first stretch is (5 - 10) / 10 = -0.5, which puts x at -5.
  Moveable path = FromLua("List3 = { {0, 0, 10}, {10, 0, 10} }");
  path.mVelocity = 5;
  Vector2 position;
  ASSERT_TRUE(path.Update(1.0f, position));
  EXPECT_FLOAT_EQ(position.x, -5);
}

TEST(Moveable, List2TakesPointsAndSkipsBrokenEntries) {
  // Three of the six entries are no pair of numbers and are left out. The length is then measured
  // between the points that remain: (0, 0) to (3, 4) is 5, on to (3, 14) another 10.
  const Moveable path =
      FromLua("Velocity = 30, Loop = 1, List2 = { {0, 0}, {3, 4}, {1}, 'x', {3, 'y'}, {3, 14} }");
  EXPECT_EQ(Keys(path), (std::vector<float>{0, 5, 15}));
  EXPECT_FLOAT_EQ(path.mVelocity, 30);
  EXPECT_EQ(path.mLoop, 1);
}

TEST(Moveable, List3StepsAddUpToKeys) {
  const Moveable path = FromLua("List3 = { {0, 0, 0}, {10, 0, 5}, {20, 0, 5} }");
  EXPECT_EQ(Keys(path), (std::vector<float>{0, 5, 10}));
}

TEST(Moveable, TablesWithoutAListKeepThePointsAndLoopNeedsExactlyOne) {
  Moveable before = Line(1, true);
  // The path comes in looping, and "Loop = 2" switches that off, while the missing list and the
  // velocity of the wrong type change nothing.
  const Moveable path = FromLua("Loop = 2, Velocity = 'fast'", std::move(before));
  EXPECT_EQ(Keys(path), (std::vector<float>{0, 100}));
  EXPECT_EQ(path.mLoop, 0);
  EXPECT_FLOAT_EQ(path.mVelocity, 1) << "a non-number keeps the velocity";
}

TEST(Moveable, CopiesSumTheKeysAndTakeClockVelocityAndLoop) {
  // The keys read are 0, 5, 10, and CopyTo adds them up once more as if they were steps: 0, 5, 15.
  // A copy of that copy would have 0, 5, 20, so copying is not neutral for the keys. The point the
  // target held before is dropped.
  Moveable path = FromLua("Velocity = 7, Loop = 1, List3 = { {0, 0, 0}, {10, 0, 5}, {20, 0, 5} }");
  path.mTime = 2;
  Moveable copy;
  copy.AddPoint({99, 99});
  path.CopyTo(copy);
  EXPECT_EQ(Keys(copy), (std::vector<float>{0, 5, 15}));
  EXPECT_FLOAT_EQ(copy.mTime, 2);
  EXPECT_FLOAT_EQ(copy.mVelocity, 7);
  EXPECT_EQ(copy.mLoop, 1);
}

TEST(Moveable, CopyOfMoreThanSixteenBitsOfPointsEnds) {
  Moveable path;
  // A 16-bit counter wraps after 65535 and would never reach 70000. Each key is 1, so the summed
  // last key equals the number of points.
  for (int i = 0; i < 70000; ++i) path.mKeys.push_back({static_cast<float>(i), 0, 1});
  Moveable copy;
  path.CopyTo(copy);
  ASSERT_EQ(copy.GetCount(), 70000u);
  EXPECT_FLOAT_EQ(copy.mKeys.back().key, 70000);
}

TEST(Moveable, IndexChecksReportPastTheEndAndTheVectorAtTheEnd) {
  TestSupport::AssertionRecorder reports;
  Moveable path = Line(1, false);
  EXPECT_EQ(path.GetValue(1), Vector2(100, 0));
  EXPECT_FLOAT_EQ(path.GetKey(1), 100);
  EXPECT_EQ(reports.Count(), 0u);

  // The path has two points. Index 2 passes the path's own check and is reported once, by the
  // vector; index 3 fails both checks, the path's first. Either way a zero vector comes back.
  EXPECT_EQ(path.GetValue(2), Vector2(0, 0));
  EXPECT_FALSE(reports.Saw("(Moveable::GetValue)")) << "index == count is the vector's to report";
  EXPECT_EQ(reports.Count(), 1u);

  reports.Clear();
  EXPECT_EQ(path.GetValue(3), Vector2(0, 0));
  ASSERT_EQ(reports.Count(), 2u);
  EXPECT_NE(reports.Reports()[0].find("index>size (Moveable::GetValue)"), std::string::npos);
  EXPECT_FLOAT_EQ(path.GetKey(3), 0);
  EXPECT_TRUE(reports.Saw("index>size (Moveable::GetKey)"));
}

}  // namespace
