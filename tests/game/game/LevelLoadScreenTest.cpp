#include <gtest/gtest.h>

#include <chrono>

#include "engine/app/TimerManager.h"
#include "engine/render/AnimatedMesh.h"
#include "game/game/AniMeshContainer.h"
#include "game/main/LevelLoadScreen.h"
#include "tests/engine/drawables/DrawableWorld.h"

namespace {

// The screen over the shipped data, drawing into the test window.
class LevelLoading : public ::testing::Test {
 protected:
  LevelLoading() : mWorld(true) { mWorld.mFiles.AddSearchPath(MEDIA_DIR); }
  void SetUp() override { ASSERT_TRUE(mWorld.Gl().Ok()) << mWorld.Gl().Error(); }

  // Seconds one call of DrawProgress(1) takes after a fresh start.
  float TimeToTheEnd(LevelLoadScreen& screen) {
    screen.DrawProgress(0.0f);
    const auto start = std::chrono::steady_clock::now();
    screen.DrawProgress(1.0f);
    return std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
  }

  TestSupport::DrawableWorld mWorld;
  Orvik::TimerManager mTimer;
};

TEST_F(LevelLoading, TheLastStepWaitsForTheEndingAnimations) {
  LevelLoadScreen screen;
  for (auto& list : screen.mMeshLists) ASSERT_EQ(list->mEntities.size(), 1u);
  const float seconds = TimeToTheEnd(screen);
  // The sprouts end after 0.9 s of animation, played at one and a half speed.
  EXPECT_GT(seconds, 0.5f);
  EXPECT_LT(seconds, 1.5f);
  EXPECT_EQ(mWorld.mReports.Count(), 0u) << (mWorld.mReports.Count() ? mWorld.mReports.Reports()[0] : "");
}

TEST_F(LevelLoading, AnAnimationThatNeverEndsIsWaitedForAtMostThreeSeconds) {
  LevelLoadScreen screen;
  screen.mMeshLists[2]->SetLoop(true);
  const float seconds = TimeToTheEnd(screen);
  EXPECT_GT(seconds, LevelLoadScreen::kMaxEndingSeconds - 0.1f);
  EXPECT_LT(seconds, LevelLoadScreen::kMaxEndingSeconds + 1.0f);
}

}  // namespace
