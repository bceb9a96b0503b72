// The map's scenery on the real map: reset and restore after a profile
// load, the toggle of a won level, the effect clock, and a half-done wipe
// as the player sees it.
#include <gtest/gtest.h>

#include <string>

#include "game/main/Game.h"
#include "game/main/Main.h"
#include "game/map/Map.h"
#include "game/profile/GameInfo.h"
#include "game/profile/Profile.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/GameDriver.h"

namespace {

// Pixels compared whole, printed as r, g, b.
std::string Colour(const TestSupport::Rgba& c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

class MapScenery : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mGame.Start());
    _GetProfile()->mPendingClip = 0;
    mGame.TheMain().SetCurrent(Map::kMapScreen);
    mMap = Map::Instance();
    ASSERT_NE(mMap, nullptr);
    ASSERT_EQ(mMap->mItems.size(), 30u);
    mGame.MoveMouse(1000, 10);
  }

  TestSupport::AssertionRecorder mReports;
  TestSupport::GameDriver mGame;
  Map* mMap = nullptr;
};

TEST_F(MapScenery, ResetRestoreAndTheToggleOfAWonLevel) {
  mMap->ResetSceneryItems();
  for (std::size_t i = 0; i < 30; ++i) EXPECT_EQ(mMap->mItems[i]->mDraw, i >= 28 ? 1 : 0) << i;
  GameInfo::Instance()->mLevelsCompleted = 29;
  mMap->RestoreSceneryItems();
  for (std::size_t i = 0; i < 30; ++i) {
    EXPECT_EQ(mMap->mItems[i]->mDraw, i < 28 ? 1 : i == 28 ? 0 : 1) << i;
    EXPECT_EQ(mMap->mItems[i]->mEffectOn, 0) << i;
  }
  // Winning level 30 takes the second piece of the first scenery away.
  _GetGame()->LevelFinished(30, 0, kGoldCup);
  MapItem& second = *mMap->mItems[29];
  EXPECT_EQ(second.mDraw, 0);
  EXPECT_EQ(second.mEffectOn, 1);
  mMap->Start();
  const int frames = static_cast<int>(second.mEffectLength * 60.0f) + 2;
  mGame.Step(frames);
  EXPECT_EQ(second.mEffectOn, 0) << "the effect ends after its length";
  EXPECT_EQ(second.mEffectTime, second.mEffectLength);
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

TEST_F(MapScenery, AHalfDoneWipeShowsOnlyTheLowerHalf) {
  MapItem& item = *mMap->mItems[1];
  ASSERT_EQ(item.mEffect, MapItem::kWipe);
  for (MapItem* each : mMap->mItems) each->mDraw = each->mEffectOn = 0;
  mGame.Step(2);
  const int x = static_cast<int>(item.mPos.x), y = static_cast<int>(item.mPos.y);
  // The house of item 1: its roof in the top half, its wall in the lower.
  const std::string roofBare = Colour(mGame.PixelAt(x + 32, y + 24));
  const std::string wallBare = Colour(mGame.PixelAt(x + 20, y + 50));
  item.mDraw = 1;
  item.mEffectOn = 0;
  item.mEffectTime = 0.0f;
  mGame.Step(2);
  const std::string roofWhole = Colour(mGame.PixelAt(x + 32, y + 24));
  const std::string wallWhole = Colour(mGame.PixelAt(x + 20, y + 50));
  ASSERT_NE(roofWhole, roofBare) << "the whole picture shows after a reset";
  ASSERT_NE(wallWhole, wallBare);
  item.mEffectOn = 1;
  item.mEffectTime = item.mEffectLength / 2.0f;
  mGame.Step(1);
  EXPECT_EQ(Colour(mGame.PixelAt(x + 32, y + 24)), roofBare) << "the top half is wiped";
  EXPECT_EQ(Colour(mGame.PixelAt(x + 20, y + 50)), wallWhole) << "the lower half still shows";
  mGame.Step(static_cast<int>(item.mEffectLength * 60.0f));
  EXPECT_EQ(Colour(mGame.PixelAt(x + 20, y + 50)), wallBare) << "a finished wipe shows nothing";
}

}  // namespace
