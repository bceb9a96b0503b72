// The map's hints on the real map: which hint shows where, and what it is
// filled with.
#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "engine/gui/Text.h"
#include "engine/script/LocaleManager.h"
#include "game/main/Main.h"
#include "game/map/Map.h"
#include "game/records/GameInfo.h"
#include "game/profile/Profile.h"
#include "game/records/TableCost.h"
#include "game/records/TypeEntity.h"
#include "game/util/HintManager.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/GameDriver.h"

namespace {

struct TitleCase {
  int32_t level, kind, upgrade, title;
};

TEST(MapHintTables, PicturesAndTitlesByKind) {
  const TitleCase cases[] = {
      {0, 132, 0, 0}, {0, 131, 0, 4}, {0, 138, 0, 24}, {0, 14, 0, 19},
      // The rope by the level that wants it, else by its step.
      {2, 1, 0, 20}, {8, 1, 0, 21}, {13, 1, 0, 22}, {23, 1, 0, 23}, {3, 1, 0, 20}, {40, 1, 2, 22}, {40, 1, 9, 23},
      {0, 77, 0, -1}};
  for (const TitleCase& c : cases)
    EXPECT_EQ(Map::StuffTitleIndex(c.level, c.kind, c.upgrade), c.title) << c.level << " " << c.kind;
  EXPECT_EQ(Map::StuffIconBase(138), 66);
  EXPECT_EQ(Map::StuffIconBase(130), Map::StuffIconBase(131));
  EXPECT_EQ(Map::StuffIconBase(77), -1);
}

class MapHints : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mGame.Start());
    _GetProfile()->mPendingClip = 0;
    mGame.TheMain().SetCurrent(Map::kMapScreen);
    mMap = Map::Instance();
    mHints = mGame.TheMain().mHintManager;
    ASSERT_TRUE(mMap && mHints);
  }
  void Progress(int levels) {
    GameInfo::Instance()->mLevelsCompleted = static_cast<uint16_t>(levels);
    for (int i = 0; i < levels; ++i) GameInfo::Instance()->mLevelPass[static_cast<unsigned>(i)] = kPassed;
    mMap->Start();
  }
  bool Shows(const std::string& name) {
    HintManager::HintEntry* entry = mHints->GetByName(name);
    return mGame.StepUntil([&] { return mHints->mCurrent == entry; }, 90);
  }
  void Hover(int button) {
    const Orvik::Vector2 at = mMap->mButtons[static_cast<std::size_t>(button)]->mPos;
    mGame.MoveMouse(static_cast<int>(at.x) + 17, static_cast<int>(at.y) + 25);
  }
  Hint& HintNamed(const std::string& name) { return *mHints->GetByName(name)->hint; }

  TestSupport::AssertionRecorder mReports;
  TestSupport::GameDriver mGame;
  Map* mMap = nullptr;
  HintManager* mHints = nullptr;
};

TEST_F(MapHints, ANewPlayerIsPointedAtTheNextLevelUntilOneIsPicked) {
  gMapLevelChosen = 0;
  mGame.MoveMouse(10, 700);
  EXPECT_TRUE(Shows("StartGameHint"));
  EXPECT_TRUE(mMap->mButtons[0]->Inside(HintNamed("StartGameHint").mAnchor));
  // After level 1 the pointer is at level 2, in words of its own.
  Progress(1);
  EXPECT_TRUE(Shows("NextLevelHint"));
  EXPECT_TRUE(mMap->mButtons[1]->Inside(HintNamed("NextLevelHint").mAnchor));
  // What each reads: its own text, else its caption's string.
  const auto reads = [&](const std::string& name) {
    const Orvik::Text& text = *HintNamed(name).mTexts.at("text");
    return text.mText.empty() ? Orvik::getStringByNameAsUtf16(text.mCaption) : text.mText;
  };
  const std::u16string words = reads("NextLevelHint");
  EXPECT_FALSE(words.empty());
  EXPECT_NE(words, reads("StartGameHint"));
  EXPECT_EQ(words.find(u"first"), std::u16string::npos) << "level 2 is not the first level";
  gMapLevelChosen = 1;
  mGame.Step(3);
  EXPECT_NE(mHints->mCurrent, mHints->GetByName("NextLevelHint")) << "gone once a level was picked";
}

TEST_F(MapHints, AHoveredLevelShowsItsNumberBestTimeAndGoodsWithTheirMarks) {
  gMapLevelChosen = 1;
  Progress(6);
  // Level 6 asks nothing of the map shop.
  gTimeScores[5] = TimeScoreItem(12, 45, u"Ann");
  Hover(5);
  ASSERT_TRUE(Shows("NormalMapHint"));
  Hint& normal = HintNamed("NormalMapHint");
  EXPECT_EQ(normal.mTexts.at("levelNum")->mText, u"6");
  EXPECT_EQ(normal.mTexts.at("bestTimeValue")->mText, u"12:45");
  EXPECT_EQ(normal.mTexts.at("bestTimeUserName")->mText, u"Ann");

  // Level 3 wants three goods; the player has the first at its step.
  mMap->mSettings.GetItem(2).shopItems = {{30, 0}, {34, 1}, {62, 0}};
  TableCost::Instance()->GetCostPtr(TE_PACKING)->mBought = 0;
  TableCost::Instance()->GetCostPtr(TE_JUICER)->mBought = 1;
  TableCost::Instance()->GetCostPtr(TE_TOMATOB)->mBought = 1;  // but below step 1
  Hover(2);
  ASSERT_TRUE(Shows("BuyStuffMapHint3"));
  Hint& goods = HintNamed("BuyStuffMapHint3");
  EXPECT_EQ(goods.mImages.at("stuffMark1")->mSrcRect.Width(), mMap->mHintData.mStuffMarkRect.Width());
  EXPECT_GT(mMap->mHintData.mStuffMarkRect.Width(), 0.0f);
  EXPECT_EQ(goods.mImages.at("stuffMark2")->mSrcRect.Width(), 0.0f);
  EXPECT_EQ(goods.mImages.at("stuffMark3")->mSrcRect.Width(), 0.0f);
  EXPECT_FALSE(goods.mTexts.at("stuffname3")->mText.empty());
}

TEST_F(MapHints, TheThirdLevelWaitingForTheShopPointsAtTheShop) {
  gMapLevelChosen = 1;
  mMap->mSettings.GetItem(2).shopItems = {{30, 0}};
  Progress(2);
  ASSERT_EQ(mMap->mButtons[2]->mLevelState, MapButton::kNeedsShop);
  mGame.MoveMouse(10, 700);
  EXPECT_TRUE(Shows("_shintEdu_1"));
  // A hovered button before it takes the hint.
  Hover(0);
  EXPECT_TRUE(Shows("NormalMapHint"));
}

}  // namespace
