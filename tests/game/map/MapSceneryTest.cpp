// The map's scenery on the real map: reset and restore after a profile
// load, the toggle of a won level, the effect clock, and a half-done wipe
// as the player sees it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/main/Game.h"
#include "game/main/Main.h"
#include "engine/render/AnimatedSprite.h"
#include "game/util/FlyBody.h"
#include "game/map/Map.h"
#include "game/map/MapItem.h"
#include "game/records/Achievement.h"
#include "game/records/AchievementSystem.h"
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

// The picture of a scenery item in a frame: its rectangle on the map.
struct ItemArea {
  int x, y, width, height;
};

// Cut to the screen: a frame may reach past its bottom.
ItemArea AreaOf(Map& map, const MapItem& item) {
  const Orvik::Rect& rect = map.mItemIcons->GetFrameRect(static_cast<uint16_t>(item.mIndex));
  const int x = static_cast<int>(item.mPos.x);
  const int y = static_cast<int>(item.mPos.y);
  return {x, y, std::min(static_cast<int>(rect.Width()), 1024 - x), std::min(static_cast<int>(rect.Height()), 768 - y)};
}

int Apart(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, std::size_t i) {
  return std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]);
}

TEST_F(MapScenery, AHalfDoneWipeShowsOnlyTheLowerHalf) {
  // The first scenery, which goes, wipes.
  MapItem& item = *mMap->mItems[Map::kFirstSceneryItem];
  ASSERT_EQ(item.mEffect, MapItem::kWipe);
  DeleteFlyBodies(mMap->mFlock);
  for (MapItem* each : mMap->mItems) each->mDraw = each->mEffectOn = 0;
  mGame.Step(2);
  const ItemArea area = AreaOf(*mMap, item);
  const std::vector<uint8_t> bare = mGame.ReadPicture(area.x, area.y, area.width, area.height);
  item.mDraw = 1;
  item.mEffectOn = 0;
  item.mEffectTime = 0.0f;
  mGame.Step(2);
  const std::vector<uint8_t> whole = mGame.ReadPicture(area.x, area.y, area.width, area.height);
  // A pixel of the picture in its top half and one in its lower half.
  int top = -1, low = -1, topBest = 0, lowBest = 0;
  for (std::size_t i = 0; i + 3 < whole.size(); i += 4) {
    const int row = static_cast<int>(i / 4) / area.width;
    if (row == area.height / 2) continue;
    const int d = Apart(whole, bare, i);
    int& best = row < area.height / 2 ? topBest : lowBest;
    if (d > best) {
      best = d;
      (row < area.height / 2 ? top : low) = static_cast<int>(i / 4);
    }
  }
  ASSERT_GT(topBest, 90) << "the whole picture shows after a reset";
  ASSERT_GT(lowBest, 90);
  const auto at = [&](int pixel) {
    return Colour(mGame.PixelAt(area.x + pixel % area.width, area.y + pixel / area.width));
  };
  const std::string topWhole = at(top), lowWhole = at(low);
  item.mEffectOn = 1;
  item.mEffectTime = item.mEffectLength / 2.0f;
  mGame.Step(1);
  const std::string topBare = Colour({bare[top * 4], bare[top * 4 + 1], bare[top * 4 + 2], 255});
  const std::string lowBare = Colour({bare[low * 4], bare[low * 4 + 1], bare[low * 4 + 2], 255});
  EXPECT_EQ(at(top), topBare) << "the top half is wiped";
  EXPECT_EQ(at(low), lowWhole) << "the lower half still shows";
  mGame.Step(static_cast<int>(item.mEffectLength * 60.0f));
  EXPECT_EQ(at(low), lowBare) << "a finished wipe shows nothing";
  EXPECT_NE(topWhole, topBare);
}

// Winning every level brings its scenery as the game's end of a level does;
// once the effects are over, each item's picture is what the map shows of
// it after a restart (which draws the won levels' items plainly): the
// items that come whole, those that go gone.
TEST_F(MapScenery, AWonLevelsItemsShowAsAfterARestartOnceTheirEffectsEnd) {
  DeleteFlyBodies(mMap->mFlock);
  mMap->ResetSceneryItems();
  GameInfo::Instance()->mLevelsCompleted = 0;
  // Every achievement is done and taken: no reward window opens over the map.
  for (const auto& [id, achievement] : AchievementSystem::Instance()->GetAll())
    if (achievement) achievement->mFlags |= Achievement::kCompleted | Achievement::kRewardTaken;
  for (uint16_t level = 1; level <= GameInfo::kLevelCount; ++level) _GetGame()->LevelFinished(level, 0, kGoldCup);
  mMap->Start();
  DeleteFlyBodies(mMap->mFlock);
  float longest = 0.0f;
  for (MapItem* item : mMap->mItems) longest = std::max(longest, item->mEffectLength);
  mGame.Step(static_cast<int>(longest * 60.0f) + 2);
  std::vector<std::vector<uint8_t>> won;
  for (MapItem* item : mMap->mItems) {
    EXPECT_EQ(item->mEffectOn, 0);
    const ItemArea area = AreaOf(*mMap, *item);
    won.push_back(mGame.ReadPicture(area.x, area.y, area.width, area.height));
  }
  mMap->ResetSceneryItems();
  mMap->RestoreSceneryItems();
  std::vector<uint8_t> shown;
  for (MapItem* item : mMap->mItems) shown.push_back(item->mDraw);
  mGame.Step(2);
  std::vector<std::vector<uint8_t>> restarted;
  for (MapItem* item : mMap->mItems) {
    const ItemArea area = AreaOf(*mMap, *item);
    restarted.push_back(mGame.ReadPicture(area.x, area.y, area.width, area.height));
  }
  // Each item's own pixels: where it alone, drawn plainly, differs from the
  // map without scenery.
  for (MapItem* each : mMap->mItems) each->mDraw = each->mEffectOn = 0;
  mGame.Step(2);
  std::vector<std::vector<uint8_t>> bare;
  for (MapItem* item : mMap->mItems) {
    const ItemArea area = AreaOf(*mMap, *item);
    bare.push_back(mGame.ReadPicture(area.x, area.y, area.width, area.height));
  }
  int coming = 0;
  for (std::size_t i = 0; i < mMap->mItems.size(); ++i) {
    MapItem& item = *mMap->mItems[i];
    item.mDraw = 1;
    mGame.Step(2);
    const ItemArea area = AreaOf(*mMap, item);
    const std::vector<uint8_t> alone = mGame.ReadPicture(area.x, area.y, area.width, area.height);
    // What moves (the mill's sails, the water beside a frame) is left
    // out: where it differs later on.
    std::vector<bool> moves(alone.size() / 4);
    for (int look = 0; look < 12; ++look) {
      mGame.Step(5);
      const std::vector<uint8_t> later = mGame.ReadPicture(area.x, area.y, area.width, area.height);
      for (std::size_t p = 0; p + 3 < alone.size(); p += 4) moves[p / 4] = moves[p / 4] || Apart(alone, later, p) > 30;
    }
    item.mDraw = 0;
    int own = 0, changed = 0, seen = 0;
    for (std::size_t p = 0; p + 3 < alone.size(); p += 4) {
      if (Apart(alone, bare[i], p) <= 90 || moves[p / 4]) continue;
      ++own;
      changed += Apart(won[i], restarted[i], p) > 30;
      seen += Apart(restarted[i], bare[i], p) > 30;
    }
    ASSERT_GT(own, 50) << "item " << i << " has a picture";
    coming += shown[i];
    EXPECT_LT(changed, own / 20) << "item " << i << " looks the same once its effect ends as after a restart";
    // Neighbours overlap some items a little.
    if (shown[i]) {
      EXPECT_GT(seen, own * 3 / 4) << "item " << i << " shows whole";
    } else {
      EXPECT_LT(seen, own / 20) << "item " << i << " is gone";
    }
  }
  EXPECT_EQ(coming, 28) << "every level's item came and the first scenery went";
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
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
