#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/platform/EventInjector.h"
#include "engine/platform/GraphicsDevice.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "game/main/GameApplication.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/ScopedCurrentDir.h"

namespace {

// The real game over the shipped data, reading its back buffer after each
// picture is composed (before the present makes it undefined).
class WatchedGame : public GameApplication {
 public:
  int frames = 0;
  std::vector<uint8_t> cursorPixel, farPixel;

  void Render() override {
    GameApplication::Render();
    if (frames == 3) {
      mRenderSystem->mDevice->ReadPixels(0, 300 + 10, 200 + 30, 1, 1, cursorPixel);
      mRenderSystem->mDevice->ReadPixels(0, 800, 600, 1, 1, farPixel);
    }
  }
  bool Update() override {
    GameApplication::Update();
    ++frames;
    if (frames == 1) {
      Orvik::Platform::EventInjector::MouseMotion(300, 200);
    }
    return frames < 4;
  }
};

TEST(GamePicture, ClearedPictureWithTheGamesCursorAtTheMouse) {
  TestSupport::ScopedCurrentDir here;
  std::filesystem::create_directory_symlink(MEDIA_DIR, here.Dir().Path() / "media");
  TestSupport::AssertionRecorder recorder;
  WatchedGame game;
  game.Configure();
  ASSERT_EQ(game.Run(game.GetTitle(), true), 0);
  EXPECT_EQ(recorder.Count(), 0u) << (recorder.Count() ? recorder.Reports()[0] : "");

  ASSERT_EQ(game.cursorPixel.size(), 4u);
  ASSERT_EQ(game.farPixel.size(), 4u);
  // The cursor's golden body at the mouse, the black of a cleared picture
  // elsewhere.
  EXPECT_GT(game.cursorPixel[0], 200);
  EXPECT_GT(game.cursorPixel[1], 150);
  EXPECT_LT(game.cursorPixel[2], 140);
  EXPECT_LE(game.farPixel[0] + game.farPixel[1] + game.farPixel[2], 3);
}

// The picture scaled up to a bigger window: a white bottom row must not
// bleed into the top row through wrapped sampling at the edge.
class ScaledGame : public GameApplication {
 public:
  int frames = 0;
  std::vector<uint8_t> topRow, bottomRow;

  void Render() override {
    Orvik::_GetRenderSystem()->BeginScene(GetRenderTexture());
    Orvik::_GetRenderSystem()->DrawLine(0.0f, 767.5f, 1024.0f, 767.5f, 0xFFFFFFFFu);
    PresentScreen(true);
    if (frames == 3) {
      mRenderSystem->mDevice->ReadPixels(0, 640, 0, 1, 1, topRow);
      mRenderSystem->mDevice->ReadPixels(0, 640, 959, 1, 1, bottomRow);
    }
  }
  bool Update() override {
    GameApplication::Update();
    if (++frames == 1) mWindow->PlaceWindowed(0, 0, 1280, 960);
    return frames < 4;
  }
};

TEST(GamePicture, ScaledPictureDoesNotWrapAtItsEdges) {
  TestSupport::ScopedCurrentDir here;
  std::filesystem::create_directory_symlink(MEDIA_DIR, here.Dir().Path() / "media");
  TestSupport::AssertionRecorder recorder;
  ScaledGame game;
  game.Configure();
  ASSERT_EQ(game.Run(game.GetTitle(), true), 0);
  ASSERT_EQ(game.topRow.size(), 4u);
  ASSERT_EQ(game.bottomRow.size(), 4u);
  EXPECT_GT(game.bottomRow[0], 250);
  EXPECT_LE(game.topRow[0], 1);
}

}  // namespace
