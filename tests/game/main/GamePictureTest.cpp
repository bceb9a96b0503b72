#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/GameDriver.h"

namespace {

using TestSupport::GameDriver;

// The real game over the shipped data, its first logo still transparent:
// the window shows a cleared picture with the game's cursor over it.
TEST(GamePicture, ClearedPictureWithTheGamesCursorAtTheMouse) {
  TestSupport::AssertionRecorder recorder;
  GameDriver game(GameDriver::Options{.logos = true});
  ASSERT_TRUE(game.Open());
  game.Step();
  game.MoveMouse(300, 200);
  game.Step();
  const std::vector<uint8_t> cursor = game.ReadWindow(300 + 10, 200 + 30, 1, 1);
  const std::vector<uint8_t> far = game.ReadWindow(800, 600, 1, 1);
  EXPECT_EQ(recorder.Count(), 0u) << (recorder.Count() ? recorder.Reports()[0] : "");

  ASSERT_EQ(cursor.size(), 4u);
  ASSERT_EQ(far.size(), 4u);
  // The cursor's golden body at the mouse, the black of a cleared picture
  // elsewhere.
  EXPECT_GT(cursor[0], 200);
  EXPECT_GT(cursor[1], 150);
  EXPECT_LT(cursor[2], 140);
  EXPECT_LE(far[0] + far[1] + far[2], 3);
}

// The picture scaled up to a bigger window: a white bottom row must not
// bleed into the top row through wrapped sampling at the edge.
TEST(GamePicture, ScaledPictureDoesNotWrapAtItsEdges) {
  TestSupport::AssertionRecorder recorder;
  // While the logos show, nothing else loads.
  GameDriver game(GameDriver::Options{.logos = true});
  game.SetPicture([] { Orvik::_GetRenderSystem()->DrawLine(0.0f, 767.5f, 1024.0f, 767.5f, 0xFFFFFFFFu); });
  ASSERT_TRUE(game.Open());
  game.Step();
  game.mWindow->PlaceWindowed(0, 0, 1280, 960);
  game.Step();
  const std::vector<uint8_t> top = game.ReadWindow(640, 0, 1, 1);
  const std::vector<uint8_t> bottom = game.ReadWindow(640, 959, 1, 1);
  ASSERT_EQ(top.size(), 4u);
  ASSERT_EQ(bottom.size(), 4u);
  EXPECT_GT(bottom[0], 250);
  EXPECT_LE(top[0], 1);
}

}  // namespace
