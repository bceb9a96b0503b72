// The gardener in the real game, played by clicks on a slow machine's step
// (a frame every twelfth of a second): every order he is given ends in a
// crop in the storehouse. Level 2: the plot bought, the gardener hired, two
// seeds a second apart and a bucket a few seconds later; level 1: a bucket
// ordered, then a seed, right after a harvest was stored.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "engine/gui/GuiElement.h"
#include "engine/gui/GuiText.h"
#include "game/entity/EntityGarden.h"
#include "game/entity/EntityManager.h"
#include "game/entity/EntityStorehouse.h"
#include "game/entity/EntityWaterwell.h"
#include "game/entity/FarmPanel.h"
#include "game/entity/StoreCellManager.h"
#include "game/game/Level.h"
#include "game/game/LevelTaskInfo.h"
#include "game/gui/GameGuiManager.h"
#include "game/main/Main.h"
#include "game/pers/PersRunGardener.h"
#include "game/records/GameInfo.h"
#include "game/records/TypeEntity.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/GameDriver.h"

namespace {

constexpr uint8_t kCarrot = 84;
constexpr int kFramesPerSecond = 12;

TestSupport::GameDriver::Options SlowMachine() {
  TestSupport::GameDriver::Options options;
  options.framesPerSecond = kFramesPerSecond;
  return options;
}

class GardenerPlay : public testing::Test {
 protected:
  GardenerPlay() : mGame(SlowMachine()) {}

  // A level played again (no tutorial), its task window closed.
  void Play(uint16_t number) {
    ASSERT_TRUE(mGame.Start());
    mGame.TheMain().mGameInfo->mLevelsCompleted = number;
    ASSERT_TRUE(mGame.StartLevel(number));
    mGame.TheMain().GetGameGuiManager()->Show(GMT_NONE);
    mGame.Step(2);
  }

  Entity* Object(uint8_t kind) { return Level::Instance()->mEntityManager->GetByKind(kind); }
  EntityGarden& Garden() { return *dynamic_cast<EntityGarden*>(Object(TE_GARDEN)); }
  EntityWaterwell& Well() { return *dynamic_cast<EntityWaterwell*>(Object(14)); }
  int32_t Money() { return LevelTaskInfo::Instance()->mMoney; }
  int Stored(uint8_t good) {
    const std::map<uint8_t, int32_t> counts = Level::Instance()->GetStorehouse()->mCells.GetItemCounts();
    const auto found = counts.find(good);
    return found == counts.end() ? 0 : found->second;
  }

  // A click in the middle of an object's picture.
  bool ClickOn(const Entity& entity) {
    const Orvik::Rect& r = entity.mRect;
    return mGame.Click(static_cast<int>((r.left + r.right) / 2), static_cast<int>((r.top + r.bottom) / 2));
  }
  // A click in the middle of a button of the HUD's sub-panel, as drawn.
  bool ClickButton(const std::string& name) {
    const Orvik::GuiElement* e = FarmPanel::Element(name);
    if (!e || !e->mVisible || e->mDisabled) return false;
    return mGame.Click(static_cast<int>(e->mPos.x + (e->mHitRect.left + e->mHitRect.right) / 2),
                       static_cast<int>(e->mPos.y + (e->mHitRect.top + e->mHitRect.bottom) / 2));
  }
  // A click on a tab's label above the sub-panel.
  bool ClickTab(const std::string& name) {
    const auto* label = dynamic_cast<const Orvik::GuiText*>(FarmPanel::Element(name));
    if (!label || !label->mVisible) return false;
    return mGame.Click(static_cast<int>(label->mPos.x + (label->mArea.left + label->mArea.right) / 2),
                       static_cast<int>(label->mPos.y + (label->mArea.top + label->mArea.bottom) / 2));
  }
  void Seconds(float seconds) { mGame.Step(static_cast<int>(seconds * kFramesPerSecond)); }
  bool SecondsUntil(float seconds, const std::function<bool()>& done) {
    return mGame.StepUntil(done, static_cast<int>(seconds * kFramesPerSecond));
  }

  TestSupport::AssertionRecorder mReports;
  TestSupport::GameDriver mGame;
};

TEST_F(GardenerPlay, LevelTwoTwoSeedsASecondApartAndABucketLaterAllGrowIntoTheStorehouse) {
  Play(2);
  // The money a player has after a few sales.
  LevelTaskInfo::Instance()->mMoney = 400;
  ASSERT_TRUE(ClickOn(Garden()));
  ASSERT_TRUE(ClickButton("TABGARDEN_BUY"));
  ASSERT_TRUE(SecondsUntil(10, [&] { return Garden().mConstructing == 0; }));
  ASSERT_TRUE(ClickOn(Garden()));
  ASSERT_TRUE(ClickTab("PANEL_TAB_CHARACTER"));
  ASSERT_TRUE(ClickButton("CHAR_BUY"));
  ASSERT_TRUE(Garden().HasGardener());
  ASSERT_TRUE(ClickTab("PANEL_TAB_OBJECT"));
  ASSERT_TRUE(SecondsUntil(20, [&] { return !Garden().mWorker->IsBusy(); })) << "he has come to his garden";

  int seeds = 0;
  const int32_t before = Money();
  ASSERT_TRUE(ClickButton("GARDEN_TASK1"));
  seeds += Money() < before;
  Seconds(1);
  const int32_t second = Money();
  // A level-0 garden queues one order: the second is taken once the first
  // is in the ground.
  ASSERT_TRUE(SecondsUntil(15, [&] {
    ClickButton("GARDEN_TASK1");
    return Money() < second;
  }));
  ++seeds;
  Seconds(3);
  ASSERT_TRUE(ClickOn(Well()));
  const std::size_t buckets = Well().mOrders.size();
  ASSERT_TRUE(ClickButton("WAT_TASK1") || buckets == 3u);

  const int32_t paid = Money();
  EXPECT_TRUE(SecondsUntil(150, [&] { return Stored(kCarrot) == seeds; }))
      << "stored " << Stored(kCarrot) << " of " << seeds << "; beds " << int(Garden().Bed(0).Kind()) << "/"
      << int(Garden().Bed(0).mSown) << " " << int(Garden().Bed(1).Kind()) << "/" << int(Garden().Bed(1).mSown)
      << ", orders " << Garden().mOrders.size() << ", buckets " << Well().mOrders.size();
  EXPECT_EQ(Money(), paid) << "work done, nothing refunded";
  EXPECT_TRUE(Garden().mOrders.empty());
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

TEST_F(GardenerPlay, LevelOneABucketThenASeedRightAfterAHarvestGrowIntoTheStorehouse) {
  Play(1);
  ASSERT_TRUE(ClickOn(Garden()));
  ASSERT_TRUE(ClickButton("GARDEN_TASK1"));
  ASSERT_TRUE(SecondsUntil(120, [&] { return Stored(kCarrot) == 1; })) << "the first harvest";
  ASSERT_TRUE(ClickOn(Well()));
  ASSERT_TRUE(ClickButton("WAT_TASK1"));
  ASSERT_TRUE(ClickOn(Garden()));
  ASSERT_TRUE(ClickButton("GARDEN_TASK1"));
  EXPECT_TRUE(SecondsUntil(150, [&] { return Stored(kCarrot) == 2; }))
      << "beds " << int(Garden().Bed(0).Kind()) << "/" << int(Garden().Bed(0).mSown) << " "
      << int(Garden().Bed(1).Kind()) << "/" << int(Garden().Bed(1).mSown) << ", orders " << Garden().mOrders.size()
      << ", buckets " << Well().mOrders.size();
  EXPECT_TRUE(Garden().mOrders.empty());
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

}  // namespace
