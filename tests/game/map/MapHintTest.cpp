// The map's hints on the real map: which hint shows where, and what it is
// filled with.
#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "engine/gui/Text.h"
#include "engine/script/TextConversion.h"
#include "engine/script/LocaleManager.h"
#include "game/main/Main.h"
#include "engine/script/LocaleManager.h"
#include "game/entity/BuildingKind.h"
#include "game/map/Map.h"
#include "game/map/MapShopGui.h"
#include "game/records/GameInfo.h"
#include "game/profile/Profile.h"
#include "game/records/TableCost.h"
#include "game/records/TypeEntity.h"
#include "game/util/HintManager.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/GameDriver.h"

namespace {

// Checks the map's hints twice over: the title and picture lookups on their own, then the hints in
// a running game. The fixture opens the map screen and keeps the map and the hint manager. Its
// tests set progress and shop requirements first, then move the mouse or fill a hint directly, and
// read the texts, pictures and anchor that result. Levels are indexes from 0 throughout, while the
// texts shown to the player count from 1.
struct TitleCase {
  int32_t level, kind, upgrade, title;
};

TEST(MapHintTables, PicturesAndTitlesByKind) {
  // For kind 1 the levels 2, 8, 13 and 23 fix the title whatever the step: level 13 at step 0
  // gives 22. On level 40 the step decides, so step 2 also gives 22, and step 9, past the four
  // titles, gives the last one, 23. A kind without a title gives -1.
  const TitleCase cases[] = {
      {0, 132, 0, 0}, {0, 131, 0, 4}, {0, 138, 0, 24}, {0, 14, 0, 19},
      // The rope by the level that wants it, else by its step.
      {2, 1, 0, 20}, {8, 1, 0, 21}, {13, 1, 0, 22}, {23, 1, 0, 23}, {3, 1, 0, 20}, {40, 1, 2, 22}, {40, 1, 9, 23},
      {0, 77, 0, -1}};
  for (const TitleCase& c : cases)
    EXPECT_EQ(Map::StuffTitleIndex(c.level, c.kind, c.upgrade), c.title) << c.level << " " << c.kind;
  EXPECT_EQ(Map::StuffIconBase(138), 66);
  // Both stands start from the same picture, so the upgrade step has to tell their pictures apart
  // within one run.
  EXPECT_EQ(Map::StuffIconBase(130), Map::StuffIconBase(131));
  EXPECT_EQ(Map::StuffIconBase(77), -1);
}

class MapHints : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mGame.Start());
    // Set before the map screen is entered, so that the introduction already counts as seen when
    // the map starts.
    _GetProfile()->mPendingClip = 0;
    mGame.TheMain().SetCurrent(Map::kMapScreen);
    mMap = Map::Instance();
    mHints = mGame.TheMain().mHintManager;
    ASSERT_TRUE(mMap && mHints);
  }
  // Writes the count and the matching results, then starts the map again, because the buttons take
  // their states from the records at that point. Results past the count keep their values, so a
  // smaller count doesn't take earlier wins back.
  void Progress(int levels) {
    GameInfo::Instance()->mLevelsCompleted = static_cast<uint16_t>(levels);
    for (int i = 0; i < levels; ++i) GameInfo::Instance()->mLevelPass[static_cast<unsigned>(i)] = kPassed;
    mMap->Start();
  }
  // Steps the game until the named hint is the current one and gives up after 90 steps, a second
  // and a half at 60 steps a second.
  bool Shows(const std::string& name) {
    HintManager::HintEntry* entry = mHints->GetByName(name);
    return mGame.StepUntil([&] { return mHints->mCurrent == entry; }, 90);
  }
  // The offset from the button's position lands inside its board. The index counts from 0, so
  // Hover(5) is over level 6.
  void Hover(int button) {
    const Orvik::Vector2 at = mMap->mButtons[static_cast<std::size_t>(button)]->mPos;
    mGame.MoveMouse(static_cast<int>(at.x) + 17, static_cast<int>(at.y) + 25);
  }
  // The entry is used without a check, so the name has to be one the hint manager holds.
  Hint& HintNamed(const std::string& name) { return *mHints->GetByName(name)->hint; }

  TestSupport::AssertionRecorder mReports;
  TestSupport::GameDriver mGame;
  Map* mMap = nullptr;
  HintManager* mHints = nullptr;
};

TEST_F(MapHints, ANewPlayerIsPointedAtTheNextLevelUntilOneIsPicked) {
  // This global is shared with the other tests, which set it to 1. At 0 no level has been picked
  // yet, and the pointer hints depend on that.
  gMapLevelChosen = 0;
  // Parks the mouse away from the posts, since a hovered button would bring up its own hint
  // instead.
  mGame.MoveMouse(10, 700);
  EXPECT_TRUE(Shows("StartGameHint"));
  // The anchor has to fall on the board of the button, so this checks where the hint points as
  // well as which hint is up.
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
  // Another hint may be current by now, so the check rules out only this one.
  EXPECT_NE(mHints->mCurrent, mHints->GetByName("NextLevelHint")) << "gone once a level was picked";
}

TEST_F(MapHints, AHoveredLevelShowsItsNumberBestTimeAndGoodsWithTheirMarks) {
  gMapLevelChosen = 1;
  Progress(6);
  // Level 6 asks nothing of the map shop.
  gTimeScores[5] = TimeScoreItem(12, 45, u"Ann");
  // Index 5 means level 6 in the score table and among the buttons alike, hence the 6 in the hint
  // beside a best time of 12:45.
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
  // Without this, the equality above would also hold if both widths were 0.
  EXPECT_GT(mMap->mHintData.mStuffMarkRect.Width(), 0.0f);
  // A good that is still wanted keeps its mark image, but with a source rectangle of width 0, so
  // nothing of it is drawn.
  EXPECT_EQ(goods.mImages.at("stuffMark2")->mSrcRect.Width(), 0.0f);
  EXPECT_EQ(goods.mImages.at("stuffMark3")->mSrcRect.Width(), 0.0f);
  EXPECT_FALSE(goods.mTexts.at("stuffname3")->mText.empty());
}

// Every thing the map shop sells, as a level's requirement: the map's hint
// names it by its own name and shows the picture the map shop shows for it
// (a building's also on the HUD).
TEST_F(MapHints, EveryShopItemIsNamedAndPicturedAsTheShopShowsIt) {
  const std::map<int32_t, std::string> names = {
      {132, "mht_gardener"}, {133, "mht_worker"}, {134, "mht_fairy"}, {130, "mht_stand1"},
      {131, "mht_stand2"}, {10, "mht_storehouse"}, {26, "mht_mill"}, {50, "mht_oil"},
      {62, "mht_packing"}, {30, "mht_juicer"}, {42, "mht_confectionery"}, {34, "mht_tomato"},
      {46, "mht_bakery"}, {38, "mht_roaster"}, {54, "mht_sandwich"}, {66, "mht_fried"},
      {58, "mht_dough"}, {5, "mht_garden"}, {17, "mht_shop"}, {14, "mht_well"}, {138, "mht_cage"}};
  // The rope by the level that wants it, each step a name of its own.
  const std::map<unsigned, std::string> ropes = {
      {2, "mht_rope1"}, {8, "mht_rope2"}, {13, "mht_rope3"}, {23, "mht_rope4"}};
  ASSERT_NE(mMap->mShop, nullptr);
  Hint& hint = HintNamed("BuyStuffMapHint1");
  for (int slot = 0; slot < MapShopGui::kSlots; ++slot) {
    const int32_t kind = MapShopGui::IndexToType(slot);
    const MapShopItem& item = *mMap->mShop->mItems[static_cast<std::size_t>(slot)];
    std::vector<std::pair<unsigned, std::string>> wanted;
    if (kind == 1) {
      // The map iterates in key order, so steps 0 to 3 pair with levels 2, 8, 13 and 23 and their
      // four names.
      wanted.assign(ropes.begin(), ropes.end());
    } else {
      // A kind the shop sells but the table above lacks stops the test here, so a new shop item
      // needs a row there.
      ASSERT_EQ(names.count(kind), 1u) << "kind " << kind;
      wanted.push_back({40, names.at(kind)});
    }
    for (std::size_t step = 0; step < wanted.size(); ++step) {
      const auto& [level, name] = wanted[step];
      const int32_t upgrade = static_cast<int32_t>(step);
      // The requirement has to be in the settings before FillHint, which is called directly here,
      // so no hover or waiting is needed.
      mMap->mSettings.GetItem(level).shopItems = {{kind, upgrade}};
      mMap->FillHint("BuyStuffMapHint1", level, true);
      const std::u16string title = Orvik::getStringByNameAsUtf16(name);
      EXPECT_FALSE(title.empty()) << name << " is in strings.xml";
      EXPECT_EQ(hint.mTexts.at("stuffname1")->mText, title) << "kind " << kind << " on level " << level + 1;
      const Orvik::Rect& shown = hint.mImages.at("stuff1")->mSrcRect;
      // The shop item holds the index of its first picture and each step moves one further: the
      // rope at step 2 is compared with mIndex + 2.
      const Orvik::Rect& shop = mMap->mHintData.mStuffIcons[static_cast<std::size_t>(item.mIndex + upgrade)];
      EXPECT_EQ(shown, shop) << "kind " << kind << " step " << step << ": the map shop's picture";
    }
    // Find returns null for a kind that isn't a building, and the HUD comparison is then skipped.
    if (const BuildingKind* building = BuildingKind::Find(static_cast<uint8_t>(kind))) {
      EXPECT_EQ(building->panelIconBase, item.mIndex) << building->name << " on the HUD";
    }
  }
}

// The mouse goes from one level's post straight onto another's: the bubble
// that stays up reads the new level and points at its post.
TEST_F(MapHints, AHintFollowsTheMouseFromOnePostStraightToAnother) {
  gMapLevelChosen = 1;
  Progress(3);
  const std::pair<int, int> moves[] = {{0, 2}, {0, 1}, {2, 1}};
  for (const auto& [from, to] : moves) {
    SCOPED_TRACE("level " + std::to_string(from + 1) + " to level " + std::to_string(to + 1));
    mGame.MoveMouse(10, 700);
    mGame.Step(3);
    Hover(from);
    // Waits for whichever hint comes up, because what matters below is its content and anchor, not
    // its name.
    ASSERT_TRUE(mGame.StepUntil([&] { return mHints->mCurrent != nullptr; }, 3 * 60));
    Hover(to);
    // Three steps are far fewer than the 180 allowed above, so the new level has to be taken up
    // almost at once.
    mGame.Step(3);
    ASSERT_NE(mHints->mCurrent, nullptr);
    const Hint& shown = *mHints->mCurrent->hint;
    EXPECT_EQ(shown.mTexts.at("levelNum")->mText, Orvik::AnsiToUtf16(std::to_string(to + 1)));
    EXPECT_TRUE(mMap->mButtons[static_cast<std::size_t>(to)]->Inside(shown.mAnchor))
        << "points at " << shown.mAnchor.x << "," << shown.mAnchor.y << ", off level " << to + 1 << "'s post";
  }
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

TEST_F(MapHints, TheThirdLevelWaitingForTheShopPointsAtTheShop) {
  gMapLevelChosen = 1;
  // Set before Progress, which starts the map again: with two levels done and this good not
  // bought, the third button becomes kNeedsShop instead of kNext.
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
