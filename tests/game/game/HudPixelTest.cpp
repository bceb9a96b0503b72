// The HUD's top block read back from the screen: the money and the clock
// drawn in dark ink on their frame at the top right, and nothing before a
// level has filled them.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/render/TextureManager.h"
#include "game/game/LevelTaskInfo.h"
#include "game/gui/GamePanel.h"
#include "tests/engine/gui/GuiWorld.h"

namespace {

class HudPixels : public testing::Test {
 protected:
  HudPixels() : mWorld(true) {
    mWorld.mDrawables.mFiles.AddSearchPath(std::filesystem::path(MEDIA_DIR).string());
  }

  void SetUp() override {
    ASSERT_TRUE(mWorld.mDrawables.Gl().Ok()) << mWorld.mDrawables.Gl().Error();
    mTarget = Orvik::_GetTextureManager()->CreateRenderTexture("target");
    ASSERT_NE(mTarget, nullptr);
    mWorld.mDrawables.Render().mClearColour = Orvik::Colour(0, 0, 0, 1);
  }

  void Draw(GamePanel& panel) {
    mWorld.mDrawables.Render().BeginFrame();
    mWorld.mDrawables.Render().BeginScene(mTarget);
    panel.Draw();
    mWorld.mDrawables.Render().EndScene();
  }

  // Pixels of the rectangle drawn, but darker than the frame's paper: the ink.
  int Ink(int left, int top, int right, int bottom) {
    const std::vector<uint8_t> rgba = mWorld.mDrawables.Gl().Read(mTarget, left, top, right - left, bottom - top);
    int ink = 0;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
      if (rgba[i] + rgba[i + 1] + rgba[i + 2] > 0 && rgba[i] + rgba[i + 1] + rgba[i + 2] < 360) ++ink;
    return ink;
  }
  int Painted(int left, int top, int right, int bottom) {
    const std::vector<uint8_t> rgba = mWorld.mDrawables.Gl().Read(mTarget, left, top, right - left, bottom - top);
    int painted = 0;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) painted += rgba[i] + rgba[i + 1] + rgba[i + 2] > 0;
    return painted;
  }

  TestSupport::GuiWorld mWorld;
  Orvik::Texture* mTarget = nullptr;
};

TEST_F(HudPixels, TopInfoShowsMoneyAndClockAtTheTopRight) {
  LevelTaskInfo task;
  task.mMoney = 8888;
  task.mTime = 75.0f;
  GamePanel panel;
  panel.Load();
  panel.Start();
  Draw(panel);
  EXPECT_EQ(Painted(700, 0, 1024, 64), 0) << "nothing before the block is filled";

  panel.SetEnabled(true);
  panel.ResetContainers();
  mWorld.Frame();
  panel.Update(0.0f);
  Draw(panel);
  EXPECT_GT(Painted(716, 4, 1016, 56), 300 * 52 * 9 / 10) << "the block's frame";
  EXPECT_GT(Ink(740, 14, 880, 46), 40) << "the money";
  EXPECT_GT(Ink(900, 14, 990, 46), 40) << "the clock";
  EXPECT_EQ(Painted(0, 100, 700, 768), 0) << "the block alone";
  EXPECT_EQ(mWorld.mDrawables.mReports.Count(), 0u)
      << (mWorld.mDrawables.mReports.Count() ? mWorld.mDrawables.mReports.Reports()[0] : "");
}

}  // namespace
