// What tests that drive the game rely on: time moves one step per frame
// whatever the machine does, a script runs once before each frame up to
// its cap, and a click lands where the picture was clicked, whatever the
// window's size.
#include <gtest/gtest.h>

#include <vector>

#include "engine/app/InputManager.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/util/Random.h"
#include "engine/util/Vector2.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/FixedRandClock.h"
#include "tests/support/GameDriver.h"
#include "tests/support/SteppingTimer.h"

namespace {

using TestSupport::GameDriver;

// While the logos show, nothing else loads.
const GameDriver::Options kLogos{.logos = true};

TEST(GameDriver, EachFrameIsOneStepOfTimeAndTheScriptRunsBeforeEachUpToItsCap) {
  TestSupport::AssertionRecorder recorder;
  GameDriver game(kLogos);
  ASSERT_TRUE(game.Open());
  int calls = 0;
  const int frames = game.Play([&](GameDriver& g) {
    ++calls;
    return g.Frames() < 10;
  });
  EXPECT_EQ(frames, 10);
  EXPECT_EQ(calls, 11);
  EXPECT_EQ(game.Play([](GameDriver&) { return true; }, 5), 5);
  EXPECT_EQ(game.Frames(), 15);
  EXPECT_FLOAT_EQ(game.Timer().mDeltaTime, game.Timer().Step());
  EXPECT_FLOAT_EQ(game.Timer().mElapsed, 15 * game.Timer().Step());
  EXPECT_EQ(recorder.Count(), 0u) << (recorder.Count() ? recorder.Reports()[0] : "");
}

TEST(GameDriver, AClickLandsAtItsPlaceInThePictureInALargerWindow) {
  GameDriver game(kLogos);
  ASSERT_TRUE(game.Open());
  game.mWindow->PlaceWindowed(0, 0, 1280, 960);
  game.Step();
  game.Click(512, 384);
  const Orvik::InputManager* input = Orvik::_GetInputManager();
  const Orvik::Vector2 at =
      Orvik::_GetRenderSystem()->ScreenToVirtual(Orvik::Vector2(input->mMouseX, input->mMouseY));
  EXPECT_NEAR(at.x, 512.0f, 1.0f);
  EXPECT_NEAR(at.y, 384.0f, 1.0f);
}

// A level in play read at a few points after the same frames, drawn every
// frame and drawn only when read: the same picture, and the second run
// drew it once per read.
TEST(GameDriver, ALevelDrawnOnlyWhenReadShowsThePictureOfThatFrame) {
  const int points[][2] = {{100, 40}, {512, 300}, {300, 500}, {900, 600}, {20, 740}};
  std::vector<TestSupport::Rgba> seen[2];
  int drawn[2] = {};
  // The level's birds and sparks draw on the clock's seed.
  const TestSupport::FixedRandClock fixedClock(1000);
  for (int run = 0; run < 2; ++run) {
    GameDriver game(GameDriver::Options{.drawLevelOnlyWhenRead = run == 1});
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.StartLevel(7));
    GameDriver::LetTheLevelRun();
    const int before = game.DrawnFrames();
    game.Step(40);
    for (const auto& p : points) seen[run].push_back(game.PixelAt(p[0], p[1]));
    drawn[run] = game.DrawnFrames() - before;
  }
  ASSERT_EQ(seen[0].size(), seen[1].size());
  for (std::size_t i = 0; i < seen[0].size(); ++i) {
    EXPECT_EQ(seen[0][i].r, seen[1][i].r) << i;
    EXPECT_EQ(seen[0][i].g, seen[1][i].g) << i;
    EXPECT_EQ(seen[0][i].b, seen[1][i].b) << i;
  }
  EXPECT_EQ(drawn[0], 40);
  EXPECT_EQ(drawn[1], 0) << "the level's frames drew nothing; the reads drew the picture outside them";
}

}  // namespace
