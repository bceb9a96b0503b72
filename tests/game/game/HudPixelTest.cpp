// The HUD read back from the screen: the money and the clock drawn in dark
// ink on their frame at the top right, nothing before a level has filled
// them; the sub-panel strip along the bottom, its tabs, and a click on a
// tab handed to the selected object.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/render/TextureManager.h"
#include "engine/script/LocaleManager.h"
#include "game/entity/Clickable.h"
#include "game/game/LevelTaskInfo.h"
#include "game/gui/GamePanel.h"
#include "game/util/GameFlags.h"
#include "tests/engine/gui/GuiWorld.h"

namespace {

class HudPixels : public testing::Test {
 protected:
  HudPixels() : mWorld(true) {
    mWorld.mDrawables.mFiles.AddSearchPath(std::filesystem::path(MEDIA_DIR).string());
    mLocale.Load("strings.xml");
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
  Orvik::LocaleManager mLocale;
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
  EXPECT_EQ(Painted(0, 100, 700, 675), 0) << "the field is left clear";
  EXPECT_GT(Painted(0, 676, 1024, 768), 1024 * 92 * 9 / 10) << "the empty strip";
  EXPECT_EQ(mWorld.mDrawables.mReports.Count(), 0u)
      << (mWorld.mDrawables.mReports.Count() ? mWorld.mDrawables.mReports.Reports()[0] : "");
}

class TabOwner : public Clickable {
 public:
  void ChangeGui() override { ++mChanges; }
  void OnPanelButton() override {}
  int mChanges = 0;
};

TEST_F(HudPixels, OneSubPanelAtATimeWithItsRaisedPartAndTabs) {
  LevelTaskInfo task;
  GamePanel panel;
  panel.Load();
  panel.Start();
  ASSERT_EQ(panel.mPanels.size(), GamePanel::kSubPanels);
  for (Orvik::GuiContainer* sub : panel.mPanels) EXPECT_NE(sub->mDisabled, 0) << "hidden until a level begins";
  panel.SetEnabled(true);
  panel.ResetContainers();

  struct Case {
    uint8_t kind;
    uint16_t panel;
    int raisedRight;  // 0: no raised part
  };
  const Case cases[] = {{0, 0, 0}, {4, 0, 0}, {1, 7, 188}, {5, 1, 360}, {132, 1, 360}, {10, 4, 188},
                        {14, 2, 188}, {17, 5, 188}, {26, 3, 360}, {66, 3, 360}, {25, 10, 188}, {129, 11, 188}};
  for (const Case& c : cases) {
    panel.SetCurrentByType(c.kind);
    ASSERT_EQ(panel.mCurrentPanel, c.panel) << "kind " << int(c.kind);
    for (uint16_t i = 0; i < GamePanel::kSubPanels; ++i)
      EXPECT_EQ(panel.mPanels[i]->mDisabled == 0, i == c.panel) << "kind " << int(c.kind) << ", sub-panel " << i;
    Draw(panel);
    EXPECT_GT(Painted(0, 676, 1024, 768), 1024 * 92 * 9 / 10) << "kind " << int(c.kind);
    if (c.raisedRight == 0) {
      EXPECT_EQ(Painted(0, 600, 700, 675), 0) << "kind " << int(c.kind);
    } else {
      EXPECT_GT(Painted(4, 640, c.raisedRight - 4, 674), (c.raisedRight - 8) * 34 * 9 / 10) << "kind " << int(c.kind);
      EXPECT_EQ(Painted(c.raisedRight + 2, 600, 700, 674), 0) << "kind " << int(c.kind);
      EXPECT_TRUE(panel.Contains(Orvik::Vector2(static_cast<float>(c.raisedRight), 640.0f)));
      EXPECT_FALSE(panel.Contains(Orvik::Vector2(static_cast<float>(c.raisedRight) + 1.0f, 640.0f)));
    }
  }

  // Leaving a sub-panel for 0 clears what the object had set.
  TabOwner owner;
  panel.SetCurrent(9);
  panel.mTabOwner = &owner;
  panel.mUpgradeLevel = 2;
  panel.mPanelParam = 7;
  panel.SetCurrent(0);
  EXPECT_EQ(panel.mTabOwner, nullptr);
  EXPECT_EQ(panel.mUpgradeLevel, 0);
  EXPECT_EQ(panel.mPanelParam, -1);
  EXPECT_EQ(mWorld.mDrawables.mReports.Count(), 0u) << (mWorld.mDrawables.mReports.Count() ? mWorld.mDrawables.mReports.Reports()[0] : "");
  panel.SetCurrent(12);
  EXPECT_EQ(mWorld.mDrawables.mReports.Count(), 1u) << "an index past the twelve is reported";
  EXPECT_EQ(panel.mCurrentPanel, 0);
}

TEST_F(HudPixels, ATabClickGoesToTheOwnerOnlyOnAFreshPress) {
  LevelTaskInfo task;
  GamePanel panel;
  panel.Load();
  panel.Start();
  panel.SetEnabled(true);
  panel.ResetContainers();
  TabOwner owner;
  panel.SetCurrent(3);
  panel.mTabOwner = &owner;

  mWorld.Mouse(250.0f, 650.0f, false);
  panel.Update(0.0f);
  EXPECT_EQ(panel.mHoverTab, 1);
  EXPECT_EQ(owner.mChanges, 0);
  mWorld.Mouse(250.0f, 650.0f, true);
  panel.Update(0.0f);
  EXPECT_EQ(owner.mPanelTab, 1);
  EXPECT_EQ(owner.mChanges, 1);
  mWorld.Mouse(250.0f, 650.0f, true);
  panel.Update(0.0f);
  EXPECT_EQ(owner.mChanges, 1) << "a held button is not a new click";

  mWorld.Mouse(100.0f, 660.0f, false);
  gClickLocked = true;
  mWorld.Mouse(100.0f, 660.0f, true);
  panel.Update(0.0f);
  gClickLocked = false;
  EXPECT_EQ(panel.mHoverTab, 0);
  EXPECT_EQ(owner.mChanges, 1) << "locked clicks change nothing";
  mWorld.Mouse(100.0f, 660.0f, false);
  mWorld.Mouse(100.0f, 660.0f, true);
  panel.Update(0.0f);
  EXPECT_EQ(owner.mPanelTab, 0);
  EXPECT_EQ(owner.mChanges, 2);

  mWorld.Mouse(400.0f, 650.0f, false);
  panel.Update(0.0f);
  EXPECT_EQ(panel.mHoverTab, -1) << "right of the tabs";
  panel.SetCurrent(4);
  panel.mTabOwner = &owner;
  mWorld.Mouse(100.0f, 660.0f, true);
  panel.Update(0.0f);
  EXPECT_EQ(panel.mHoverTab, -1) << "an untabbed sub-panel";
  EXPECT_EQ(owner.mChanges, 2);
}

}  // namespace
