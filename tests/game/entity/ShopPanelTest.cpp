// The storehouse's and the shop's sub-panels of the demo HUD: which page a
// click opens and how its upgrade button reads at each level.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/gui/GuiButton.h"
#include "engine/gui/GuiManager.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/platform/AudioDevice.h"
#include "engine/sound/SoundManager.h"
#include "game/entity/EntityManager.h"
#include "game/entity/EntityShop.h"
#include "game/entity/EntityStorehouse.h"
#include "game/game/Level.h"
#include "game/game/LevelTaskInfo.h"
#include "game/gui/GamePanel.h"
#include "game/records/TypeEntity.h"
#include "tests/game/entity/FixtureLevel.h"
#include "tests/support/LevelWorld.h"

namespace {

// The panel is loaded, started and enabled before a test touches it. The tests set state on a
// building and call its ChangeGui, which reaches mPanel without being handed it, then read the
// buttons back. mPanel is declared after the world and the managers, so it is destroyed while they
// still exist.
class FarmPanels : public testing::Test {
 protected:
  FarmPanels() {
    Level* level = &mWorld.Build(FixtureLevel::File(), 1, {.objects = false, .characters = false});
    mPanel.Load();
    mPanel.Start();
    mPanel.SetEnabled(true);
    mHouse = level->GetStorehouse();
    mShop = level->GetShop();
  }
  Orvik::GuiButton* Button(const char* name) const {
    return dynamic_cast<Orvik::GuiButton*>(mPanel.GetElement(name));
  }
  // A missing button reads as "?", so a comparison fails instead of following a null pointer.
  // Frame has no such check and needs the button to be on the open page.
  std::u16string Text(const char* name) const {
    Orvik::GuiButton* button = Button(name);
    return button ? button->mCaptions[Orvik::GuiButton::kNormal].mText.mText : u"?";
  }
  uint16_t Frame(const char* name) const {
    return Button(name)->mStateAnimations[Orvik::GuiButton::kNormal].mSprite->mFrame;
  }

  TestSupport::LevelWorld mWorld;
  Orvik::GuiManager mGui;
  Orvik::SoundManager mSounds{std::make_unique<Orvik::Platform::AudioDevice>(), nullptr};
  GamePanel mPanel;
  EntityStorehouse* mHouse = nullptr;
  EntityShop* mShop = nullptr;
};

TEST_F(FarmPanels, TheStorehousePageOffersTheNextRowAtItsPrice) {
  ASSERT_NE(mHouse, nullptr);
  LevelTaskInfo* task = LevelTaskInfo::Instance();
  ASSERT_NE(task, nullptr);
  // A bought step of 2 permits levels 1 and 2. The price of level 1 is 400, so 399 and 400 coins
  // are the two sides of the limit.
  mHouse->mCost.mBoughtStep = 2;
  task->mMoney = 399;
  mHouse->mClicked = 1;
  mHouse->ChangeGui();
  ASSERT_EQ(mPanel.mCurrentPanel, 4);
  EXPECT_EQ(mPanel.mPanelParam, 12);
  ASSERT_NE(Button("STOREHOUSE_SHOP"), nullptr);
  ASSERT_NE(Button("STOREHOUSE_UPGRADE"), nullptr);
  EXPECT_EQ(Text("STOREHOUSE_UPGRADE"), u"400");
  EXPECT_EQ(Button("STOREHOUSE_UPGRADE")->mDisabled, 1) << "one coin short";
  task->mMoney = 400;
  mHouse->ChangeGui();
  EXPECT_EQ(Button("STOREHOUSE_UPGRADE")->mDisabled, 0);
  task->mMoney = 5000;
  // The upgrade refreshes the page itself: the next price and parameter are there without another
  // ChangeGui.
  ASSERT_TRUE(mHouse->OnPanelElement("STOREHOUSE_UPGRADE"));
  EXPECT_EQ(Text("STOREHOUSE_UPGRADE"), u"800");
  EXPECT_EQ(mPanel.mPanelParam, 13);
  ASSERT_TRUE(mHouse->OnPanelElement("STOREHOUSE_UPGRADE"));
  EXPECT_EQ(Frame("STOREHOUSE_UPGRADE"), 1) << "level 2 is as far as the map shop sold";
  EXPECT_EQ(Button("STOREHOUSE_UPGRADE")->mDisabled, 1);
  // Level 3 is set by hand, past the bought step of 2. The caption of the last level, U+263A, wins
  // over the look of a step that is not bought.
  mHouse->mUpgrade = 3;
  mHouse->ChangeGui();
  EXPECT_EQ(Text("STOREHOUSE_UPGRADE"), u"\u263A");
  EXPECT_EQ(Button("STOREHOUSE_UPGRADE")->mDisabled, 1);

  // The window button leaves nothing selected.
  mWorld.mLevel->SetSelected(mHouse);
  EXPECT_TRUE(mHouse->OnPanelElement("STOREHOUSE_SHOP"));
  EXPECT_EQ(mWorld.mLevel->mSelected, nullptr);
}

TEST_F(FarmPanels, TheStallAndEachHalfHaveTheirOwnPage) {
  ASSERT_NE(mShop, nullptr);
  LevelTaskInfo* task = LevelTaskInfo::Instance();
  task->mMoney = 10000;
  mShop->mCost.mBoughtStep = 4;
  mShop->mClicked = 1;
  mShop->ChangeGui();
  ASSERT_EQ(mPanel.mCurrentPanel, 5);
  EXPECT_EQ(mPanel.mPanelParam, 54);
  EXPECT_EQ(Text("SHOP_UPGRADE"), u"500");
  // Setting the level directly skips three purchases; at level 3 the page asks the price of the
  // fourth and last step.
  mShop->mUpgrade = 3;
  mShop->ChangeGui();
  EXPECT_EQ(Text("SHOP_UPGRADE"), u"4000");

  // 2 in mClicked is the left half, which has its own cost and page. The upgrade button is called
  // SHOP_UPGRADE on both pages, so the page number is what tells them apart.
  mShop->mLeftCost.mBoughtStep = 1;
  mShop->mClicked = 2;
  mShop->ChangeGui();
  ASSERT_EQ(mPanel.mCurrentPanel, 6);
  EXPECT_EQ(mPanel.mPanelParam, 9);
  EXPECT_EQ(Text("SHOP_UPGRADE"), u"350");
  EXPECT_EQ(Button("SHOP_UPGRADE")->mDisabled, 0);
  task->mMoney = 349;
  mShop->ChangeGui();
  EXPECT_EQ(Button("SHOP_UPGRADE")->mDisabled, 1) << "one coin short";
  // Money is still 349, which disabled the button a moment ago, so frame 1 rather than mDisabled
  // shows that the bought step is reached.
  mShop->mLeftShelfLevel = 1;
  mShop->ChangeGui();
  EXPECT_EQ(Frame("SHOP_UPGRADE"), 1) << "at the bought step";
  EXPECT_EQ(Button("SHOP_UPGRADE")->mDisabled, 1);
  mShop->mLeftShelfLevel = 2;
  mShop->ChangeGui();
  EXPECT_EQ(Text("SHOP_UPGRADE"), u"\u263A");
  EXPECT_EQ(Button("SHOP_UPGRADE")->mDisabled, 1);
}

}  // namespace
