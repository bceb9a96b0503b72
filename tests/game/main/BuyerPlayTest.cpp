// Buyers in the real game over the demo data, as a player with the
// developer keys: level 1, three goods bought (B) and put on the shelf as
// the storehouse window's OK puts them; the HUD's strip shows the first kind next, a buyer of it walks in at
// the entry arrow, the strip slides on, the buyer is served and walks off
// with the good;
// with an empty shelf nobody comes; resting on a portrait shows its hint.
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/entity/EntityManager.h"
#include "game/entity/EntityShop.h"
#include "game/entity/EntityStorehouse.h"
#include "game/game/Level.h"
#include "game/game/LevelTaskInfo.h"
#include "game/gui/GameGuiManager.h"
#include "game/gui/GamePanel.h"
#include "game/main/Main.h"
#include "game/pers/PersManager.h"
#include "game/pers/PersRunBuyer.h"
#include "game/records/TypeEntity.h"
#include "game/util/HintManager.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/GameDriver.h"

namespace {

class BuyerPlay : public testing::Test {
 protected:
  BuyerPlay() { setenv("VERDALIA_DEBUG", "1", 1); }
  ~BuyerPlay() override { unsetenv("VERDALIA_DEBUG"); }

  void SetUp() override {
    ASSERT_TRUE(mGame.Start());
    ASSERT_TRUE(mGame.StartLevel(1));
    mGame.TheMain().GetGameGuiManager()->Show(GMT_NONE);
    mGame.Step(2);
  }
  PersManager& Characters() { return *Level::Instance()->mPersManager; }
  GamePanelPers& Strip() { return *GamePanel::Instance()->mPersPanel; }
  bool AnyBuyerOut() {
    for (const auto& [id, buyer] : Characters().mBuyersPersList)
      if (buyer->mIsActive) return true;
    return false;
  }

  TestSupport::AssertionRecorder mReports;
  TestSupport::GameDriver mGame;
};

TEST_F(BuyerPlay, StockedByTheKeysABuyerOfTheStripsKindComesIsServedAndLeaves) {
  // Nothing on the shelf: nobody comes.
  mGame.Step(6 * 60);
  EXPECT_FALSE(AnyBuyerOut());
  LevelTaskInfo::Instance()->mMoney = 1000;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(mGame.PressKey("B"));
  auto* shop = Level::Instance()->GetShop();
  auto* store = Level::Instance()->GetStorehouse();
  ASSERT_TRUE(shop && store);
  for (const auto& [good, count] : store->mCells.GetItemCounts())
    for (int k = 0; k < count; ++k)
      if (shop->mCells.PutItem(good)) {
        ASSERT_TRUE(store->mCells.RemoveItem(good));
      }
  EXPECT_FALSE(shop->IsSoldOut());
  uint8_t next = 0;
  ASSERT_TRUE(Strip().GetNextKind(next));
  EXPECT_EQ(next, 139);
  ASSERT_TRUE(mGame.StepUntil([&] { return AnyBuyerOut(); }, 6 * 60));
  PersRunBuyer& buyer = *Characters().mBuyersPersList.at(1);
  EXPECT_EQ(buyer.mIsActive, 1);
  EXPECT_EQ(buyer.mKind, 139);
  EXPECT_GT(buyer.GetFrameIndexDream(), 0) << "its wish in its bubble";
  ASSERT_TRUE(mGame.StepUntil([&] { return !Strip().mMoving; }, 60));
  ASSERT_TRUE(Strip().GetNextKind(next));
  // Level 1 brings peasants alone.
  EXPECT_EQ(next, 139);
  EXPECT_EQ(Strip().mCursor, 1) << "the strip slid on";
  const int32_t money = LevelTaskInfo::Instance()->mMoney;
  ASSERT_TRUE(mGame.StepUntil([&] { return buyer.mCarriedGood != 0; }, 60 * 60));
  ASSERT_TRUE(mGame.StepUntil([&] { return LevelTaskInfo::Instance()->mMoney > money; }, 10 * 60)) << "paid";
  ASSERT_TRUE(mGame.StepUntil([&] { return buyer.CurrentAnimation() == "run1"; }, 10 * 60)) << "walking out";
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

TEST_F(BuyerPlay, RestingOnTheNextBuyersPortraitShowsItsHint) {
  HintManager& hints = *mGame.TheMain().mHintManager;
  // The next buyer's portrait, where the strip draws it.
  const GamePanelPers::Slot& next = GamePanelPers::kSlotTable[1];
  mGame.MoveMouse(static_cast<int>(next.x), static_cast<int>(next.y));
  ASSERT_TRUE(mGame.StepUntil([&] { return hints.mCurrent != nullptr; }, 200));
  EXPECT_EQ(hints.mCurrent, hints.GetByName("HintPeasant"));
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

}  // namespace
