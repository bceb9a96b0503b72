// The map's scenery on the real map: reset and restore after a profile
// load, the toggle of a won level, the effect clock, and a half-done wipe
// as the player sees it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/main/Game.h"
#include "game/main/Main.h"
#include "engine/render/AnimatedSprite.h"
#include "game/util/FlyBody.h"
#include "game/map/Map.h"
#include "game/map/MapItem.h"
#include "game/records/GameInfo.h"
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

// Blink and fade as the player sees them: a pixel of the picture that
// differs from the bare map, at set effect times.
class MapSceneryEffect : public MapScenery {
 protected:
  MapItem* First(uint32_t effect) {
    for (MapItem* item : mMap->mItems)
      if (item->mEffect == effect) return item;
    return nullptr;
  }
  // Shows the item alone (no effect) or not at all, and reads its picture
  // where the two differ most.
  void FindPixel(MapItem& item) {
    // Nothing flies over the pixel read.
    DeleteFlyBodies(mMap->mFlock);
    for (MapItem* each : mMap->mItems) each->mDraw = each->mEffectOn = 0;
    mGame.Step(2);
    const Orvik::Rect& rect = mMap->mItemIcons->GetFrameRect(static_cast<uint16_t>(item.mIndex));
    const int x0 = static_cast<int>(item.mPos.x), y0 = static_cast<int>(item.mPos.y);
    std::vector<TestSupport::Rgba> bare;
    for (int y = 0; y < static_cast<int>(rect.Height()); y += 4)
      for (int x = 0; x < static_cast<int>(rect.Width()); x += 4) bare.push_back(mGame.PixelAt(x0 + x, y0 + y));
    item.mDraw = 1;
    mGame.Step(2);
    int best = -1;
    std::size_t k = 0;
    for (int y = 0; y < static_cast<int>(rect.Height()); y += 4)
      for (int x = 0; x < static_cast<int>(rect.Width()); x += 4, ++k) {
        const TestSupport::Rgba whole = mGame.PixelAt(x0 + x, y0 + y);
        const int d = std::abs(whole.r - bare[k].r) + std::abs(whole.g - bare[k].g) + std::abs(whole.b - bare[k].b);
        if (d > best) {
          best = d;
          mX = x0 + x;
          mY = y0 + y;
          mBare = bare[k];
          mWhole = whole;
        }
      }
    ASSERT_GT(best, 90) << "the picture stands out from the map";
  }
  // The item's clock at `time` when drawn: the frame's update moves it on
  // by one step first.
  TestSupport::Rgba At(MapItem& item, uint8_t drawn, float time) {
    item.mDraw = drawn;
    item.mEffectOn = 1;
    item.mEffectTime = time - 1.0f / 60.0f;
    item.mEffectLength = 100.0f;  // the clock stays where it is set
    mGame.Step(1);
    return mGame.PixelAt(mX, mY);
  }
  static int Mix(int bare, int whole, float alpha) { return static_cast<int>(bare + (whole - bare) * alpha); }

  int mX = 0, mY = 0;
  TestSupport::Rgba mBare, mWhole;
};

TEST_F(MapSceneryEffect, ABlinkingItemFollowsTheSineOfEightTimesItsClock) {
  MapItem* item = First(MapItem::kBlink);
  ASSERT_NE(item, nullptr);
  FindPixel(*item);
  const float kPi = 3.14159265f;
  EXPECT_EQ(Colour(At(*item, 1, kPi / 8.0f)), Colour(mBare)) << "sin(pi) = 0: not seen";
  EXPECT_EQ(Colour(At(*item, 1, kPi / 16.0f)), Colour(mWhole)) << "sin(pi / 2) = 1: whole";
  const TestSupport::Rgba half = At(*item, 1, kPi / 48.0f);  // sin(pi / 6) = 0.5
  EXPECT_NEAR(half.r, Mix(mBare.r, mWhole.r, 0.5f), 8);
  EXPECT_NEAR(half.g, Mix(mBare.g, mWhole.g, 0.5f), 8);
  EXPECT_NEAR(half.b, Mix(mBare.b, mWhole.b, 0.5f), 8);
}

TEST_F(MapSceneryEffect, AFadeComesInOverItsLengthAndAGoingOneFadesOut) {
  MapItem* item = First(MapItem::kFade);
  ASSERT_NE(item, nullptr);
  FindPixel(*item);
  for (const float share : {0.0f, 0.25f, 0.75f}) {
    const TestSupport::Rgba coming = At(*item, 1, 100.0f * share);
    EXPECT_NEAR(coming.r, Mix(mBare.r, mWhole.r, share), 8) << "coming at " << share;
    EXPECT_NEAR(coming.g, Mix(mBare.g, mWhole.g, share), 8) << "coming at " << share;
    const TestSupport::Rgba going = At(*item, 0, 100.0f * share);
    EXPECT_NEAR(going.r, Mix(mBare.r, mWhole.r, 1.0f - share), 8) << "going at " << share;
    EXPECT_NEAR(going.g, Mix(mBare.g, mWhole.g, 1.0f - share), 8) << "going at " << share;
  }
}

}  // namespace
