// Every achievement of the demo set walked through as play reaches it, in a
// running level: the number its description names is the count of deeds
// (the sales, catches, wins, coins... its counter counts) that completes
// it, and one deed fewer leaves it open; a description without a number is
// completed by its first deed.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/script/LocaleManager.h"
#include "game/entity/EntityManager.h"
#include "game/entity/EntityShop.h"
#include "game/game/Level.h"
#include "game/game/LevelTaskInfo.h"
#include "game/main/Game.h"
#include "game/map/Map.h"
#include "game/map/MapShopGui.h"
#include "game/pers/PersManager.h"
#include "game/pers/PersRunThief.h"
#include "game/pers/PersThiefManager.h"
#include "game/pers/ThiefBagList.h"
#include "game/records/Achievement.h"
#include "game/records/AchievementSystem.h"
#include "game/records/GameInfo.h"
#include "game/records/TableCost.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/GameDriver.h"

namespace {

constexpr uint16_t kLevel = 5;  // a level with a shop and thieves
constexpr uint8_t kCarrot = 84, kTomato = 85, kPotatoes = 86, kSunflower = 87, kWheat = 88;

class AchievementTexts : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mGame.Start());
    ASSERT_TRUE(mGame.StartLevel(kLevel));
    // The level's windows (a new buyer's, the task) put away: it plays.
    TestSupport::GameDriver::LetTheLevelRun();
    mGame.Step(2);
    mLevel = Level::Instance();
    ASSERT_NE(mLevel, nullptr);
    mShop = dynamic_cast<EntityShop*>(mLevel->mEntityManager->GetByKind(17));
    ASSERT_NE(mShop, nullptr);
    mAchievements = AchievementSystem::Instance();
    ASSERT_NE(mAchievements, nullptr);
  }
  void TearDown() override { gRivalCounter = 0; }

  // A sale at the counter of units of a good.
  void Sell(uint8_t good, uint32_t units) {
    mShop->mSaleGood = good;
    mShop->mPickedCount = units;
    mShop->PaySale();
  }
  // A thief out of his bush, clicked until his cage closes.
  void CatchThief() {
    PersRunThief& thief = *mLevel->mPersManager->mThiefManager->mThieves[0];
    thief.SetActive(true);
    thief.mHidden = 0;
    for (int click = 0; click < 20 && thief.mIsActive; ++click) thief.Catch();
    EXPECT_FALSE(thief.mIsActive) << "caught";
  }
  // Bags dropped together, clicked while they fall.
  void GrabFallingBags(int count) {
    auto* bags = dynamic_cast<ThiefBagList*>(mLevel->Find("ThiefBagList"));
    ASSERT_NE(bags, nullptr);
    bags->mBags.clear();
    for (int k = 0; k < count; ++k) bags->AddBag(Orvik::Vector2(520.0f, 300.0f));
    ASSERT_TRUE(mGame.StepUntil([&] { return bags->mBags.front().speed > 60.0f; }, 120)) << "past the top of the jump";
    const ThiefBagList::Bag& bag = bags->mBags.front();
    mGame.Click(static_cast<int>(bag.x + ThiefBagList::kWidth / 2),
                static_cast<int>(bag.y + (ThiefBagList::kTop + ThiefBagList::kBottom) / 2));
    EXPECT_TRUE(bags->mBags.empty()) << "every bag grabbed";
  }
  // The last step of the last thing the map shop sells, bought there.
  void BuyTheLastStep() {
    for (auto& [kind, cost] : TableCost::Instance()->GetCosts()) {
      cost.mBought = 1;
      cost.mBoughtStep = cost.mLastStep;
    }
    CostInfo& last = *TableCost::Instance()->GetCostPtr(132);
    last.mBoughtStep = static_cast<uint16_t>(last.mLastStep - 1);
    GameInfo::Instance()->mPlayerMoney = std::numeric_limits<int32_t>::max() / 2;
    GameInfo::Instance()->mLevelsCompleted = 66;
    ASSERT_NE(Map::Instance(), nullptr);
    ASSERT_NE(Map::Instance()->mShop, nullptr);
    EXPECT_TRUE(Map::Instance()->mShop->Buy(MapShopGui::TypeToIndex(132)));
  }

  TestSupport::AssertionRecorder mReports;
  TestSupport::GameDriver mGame;
  Level* mLevel = nullptr;
  EntityShop* mShop = nullptr;
  AchievementSystem* mAchievements = nullptr;
};

std::u16string Lower(std::u16string text) {
  for (char16_t& c : text)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return text;
}

// The first whole number of a text; 1 when it has none.
uint32_t NumberIn(const std::u16string& text) {
  uint32_t number = 0;
  bool found = false;
  for (char16_t c : text) {
    if (c >= u'0' && c <= u'9') {
      number = number * 10 + static_cast<uint32_t>(c - u'0');
      found = true;
    } else if (found) {
      break;
    }
  }
  return found ? number : 1;
}

TEST_F(AchievementTexts, EachDescriptionNamesTheCountItsCounterCompletesAt) {
  int next = 0;  // the next level won for the first time
  int best = 0;  // the next level a best time is set on
  struct Deeds {
    uint32_t id;
    const char* what;
    // The word the description names the deed by.
    const char16_t* word;
    // Does `count` deeds.
    std::function<void(uint32_t count)> run;
  };
  // The bags fall while the level's clock runs, so they come first: a
  // completed achievement's reward window stops the clock.
  const std::vector<Deeds> walks = {
      {11, "a falling bag grabbed", u"bags", [&](uint32_t n) { GrabFallingBags(static_cast<int>(n)); }},
      {0, "the map shop's last step bought", u"map shop", [&](uint32_t) { BuyTheLastStep(); }},
      {1, "a sheaf of wheat sold", u"wheat",
       [&](uint32_t n) { for (uint32_t k = 0; k < n; ++k) Sell(kWheat, 1); }},
      {2, "a thief caught", u"thieves", [&](uint32_t n) { for (uint32_t k = 0; k < n; ++k) CatchThief(); }},
      {3, "a sunflower sold", u"sunflowers", [&](uint32_t n) { Sell(kSunflower, n); }},
      // Sales, however many crops each: two at a time.
      {4, "a sale of crops", u"sales", [&](uint32_t n) { for (uint32_t k = 0; k < n; ++k) Sell(kCarrot, 2); }},
      {5, "a coin held at a level's end", u"coins",
       [&](uint32_t n) { for (uint32_t k = 0; k < n; ++k) _GetGame()->LevelFinished(kLevel, 1, kPassed); }},
      {6, "a level won", u"levels", [&](uint32_t n) {
         for (uint32_t k = 0; k < n; ++k) _GetGame()->LevelFinished(static_cast<uint16_t>(++next), 0, kGoldCup);
       }},
      {7, "a carrot sold", u"carrots", [&](uint32_t n) { Sell(kCarrot, n); }},
      {8, "a tomato sold", u"tomatoes", [&](uint32_t n) { Sell(kTomato, n); }},
      {9, "a best time set", u"best times", [&](uint32_t n) {
         for (uint32_t k = 0; k < n; ++k)
           GameInfo::Instance()->SetTimeScore(static_cast<unsigned>(best++), {0, 1, u"Ann"});
       }},
      {10, "a potato sold", u"potatoes", [&](uint32_t n) { Sell(kPotatoes, n); }},
      {12, "every level won with gold, seen on the map", u"gold", [&](uint32_t) {
         for (LevelPassType& pass : GameInfo::Instance()->mLevelPass) pass = kGoldCup;
         Map::Instance()->Update(0.0f);
       }},
      {13, "a sale of crops in one level", u"sales",
       [&](uint32_t n) { for (uint32_t k = 0; k < n; ++k) Sell(kCarrot, 1); }},
      {14, "a moment of play past half an hour", u"half an hour", [&](uint32_t) {
         LevelTaskInfo::Instance()->mTime = 30.0f * 60.0f + 1.5f;
         mGame.Step(1);
       }},
  };
  ASSERT_EQ(walks.size(), mAchievements->GetAll().size()) << "every achievement walked";
  for (TimeScoreItem& time : gTimeScores) time = TimeScoreItem(59, 59, u"");
  for (const Deeds& walk : walks) {
    // A player who has won nothing yet.
    GameInfo& info = *GameInfo::Instance();
    info.mLevelsCompleted = 0;
    for (LevelPassType& pass : info.mLevelPass) pass = kNotPassed;
    Achievement* achievement = mAchievements->GetAchievement(walk.id);
    ASSERT_NE(achievement, nullptr) << walk.id;
    const std::u16string description = Orvik::getStringByNameAsUtf16(achievement->Description);
    ASSERT_FALSE(description.empty()) << walk.id;
    EXPECT_FALSE(Orvik::getStringByNameAsUtf16(achievement->Header).empty()) << walk.id;
    EXPECT_NE(Lower(description).find(walk.word), std::u16string::npos)
        << "achievement " << walk.id << " counts " << walk.what;
    const uint32_t count = NumberIn(description);
    achievement->mProgress = 0;
    achievement->mFlags = 0;
    gRivalCounter = 0;
    if (count > 1) {
      walk.run(count - 1);
      EXPECT_FALSE(achievement->IsCompleted())
          << "achievement " << walk.id << " after " << count - 1 << " x " << walk.what;
    }
    walk.run(1);
    EXPECT_TRUE(achievement->IsCompleted()) << "achievement " << walk.id << " after " << count << " x " << walk.what;
  }
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

}  // namespace
