// The map's animals as the player sees them: each comes out of a burrow
// painted on the landscape, on dry ground clear of the level buttons, and
// shows nothing while it rests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/main/Main.h"
#include "game/util/FlyBody.h"
#include "game/map/Map.h"
#include "game/map/MapButton.h"
#include "game/profile/Profile.h"
#include "game/util/AnimatedObject.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/GameDriver.h"
#include "tests/support/SteppingTimer.h"

namespace {

constexpr int kFrame = 48;  // an animal's frame, centred on its place
constexpr int kButtonWidth = 36;
constexpr int kButtonHeight = 48;

class MapAnimals : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mGame.Start());
    _GetProfile()->mPendingClip = 0;
    mGame.TheMain().SetCurrent(Map::kMapScreen);
    mMap = Map::Instance();
    ASSERT_NE(mMap, nullptr);
    ASSERT_EQ(mMap->mAnimals.size(), 9u);
    mGame.MoveMouse(1000, 10);
    DeleteFlyBodies(mMap->mFlock);
    for (AnimatedObject* animal : mMap->mAnimals) animal->mActive = 0;
  }

  std::vector<uint8_t> Box(const AnimatedObject& animal) {
    return mGame.ReadPicture(static_cast<int>(animal.mX) - kFrame / 2, static_cast<int>(animal.mY) - kFrame / 2,
                             kFrame, kFrame);
  }

  // Pixels of the box that changed as a drawn figure changes them; the
  // water's slow flow stays under this.
  static bool Changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, std::size_t k) {
    return std::abs(a[k] - b[k]) + std::abs(a[k + 1] - b[k + 1]) + std::abs(a[k + 2] - b[k + 2]) > 60;
  }
  static int CountChanged(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int changed = 0;
    for (std::size_t k = 0; k + 3 < a.size(); k += 4) changed += Changed(a, b, k) ? 1 : 0;
    return changed;
  }

  TestSupport::AssertionRecorder mReports;
  TestSupport::GameDriver mGame;
  Map* mMap = nullptr;
};

TEST_F(MapAnimals, EachComesOutOfItsBurrowOnDryGroundAndRestsUnseen) {
  for (std::size_t i = 0; i < mMap->mAnimals.size(); ++i) {
    SCOPED_TRACE("animal " + std::to_string(i));
    AnimatedObject& animal = *mMap->mAnimals[i];
    mGame.Step(2);
    const std::vector<uint8_t> bare = Box(animal);

    // Resting: active, between plays, nothing drawn.
    animal.mActive = 1;
    animal.mPlaying = 0;
    animal.mTime = 0.0f;
    animal.mNextStart = 100.0f;
    mGame.Step(1);
    EXPECT_EQ(CountChanged(Box(animal), bare), 0) << "a resting animal draws nothing";

    // Out of the burrow at the top of its play, as drawn.
    animal.mPlaying = 1;
    animal.mNoMirror = 1;
    animal.mTime = 3.5f / 7.0f - mGame.Timer().Step();
    mGame.Step(1);
    ASSERT_EQ(animal.mFrame, 3u);
    const std::vector<uint8_t> shown = Box(animal);
    animal.mActive = 0;

    const int left = static_cast<int>(animal.mX) - kFrame / 2;
    const int top = static_cast<int>(animal.mY) - kFrame / 2;
    int drawn = 0;
    for (int y = 0; y < kFrame; ++y) {
      for (int x = 0; x < kFrame; ++x) {
        const std::size_t k = static_cast<std::size_t>(y * kFrame + x) * 4;
        if (!Changed(shown, bare, k)) continue;
        ++drawn;
        const int sx = left + x, sy = top + y;
        EXPECT_FALSE(bare[k + 2] > bare[k + 1]) << "over the water at " << sx << "," << sy;
        for (MapButton* button : mMap->mButtons) {
          const int bx = static_cast<int>(button->mPos.x), by = static_cast<int>(button->mPos.y);
          EXPECT_FALSE(sx >= bx && sx < bx + kButtonWidth && sy >= by && sy < by + kButtonHeight)
              << "over a level button at " << sx << "," << sy;
        }
      }
    }
    EXPECT_GT(drawn, 150) << "the animal shows";

    // The burrow lies on the landscape under the animal's feet.
    const std::size_t hole = static_cast<std::size_t>(40 * kFrame + kFrame / 2) * 4;
    EXPECT_LT(bare[hole] + bare[hole + 1] + bare[hole + 2], 200) << "a dark burrow under the animal";
  }
  EXPECT_EQ(mReports.Count(), 0u);
}

}  // namespace
