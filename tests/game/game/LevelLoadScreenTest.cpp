#include <gtest/gtest.h>

#include "engine/render/AnimatedMesh.h"
#include "game/game/AniMeshContainer.h"
#include "game/main/LevelLoadScreen.h"
#include "tests/engine/drawables/DrawableWorld.h"
#include "tests/support/SteppingTimer.h"

namespace {

// The screen over the shipped data, drawing into the test window.
class LevelLoading : public ::testing::Test {
 protected:
  LevelLoading() : mWorld(true) { mWorld.mFiles.AddSearchPath(MEDIA_DIR); }
  void SetUp() override { ASSERT_TRUE(mWorld.Gl().Ok()) << mWorld.Gl().Error(); }

  // Simulated seconds one call of DrawProgress(1) runs after a fresh
  // start; one frame is drawn per step.
  float TimeToTheEnd(LevelLoadScreen& screen) {
    screen.DrawProgress(0.0f);
    screen.DrawProgress(1.0f);
    EXPECT_NEAR(mTimer.Frames() * mTimer.Step(), mTimer.mElapsed, 1e-4f);
    return mTimer.mElapsed;
  }

  TestSupport::DrawableWorld mWorld;
  // Coarse steps: the rule is in seconds, and each frame is a full picture
  // on the software rasterizer.
  TestSupport::SteppingTimer mTimer{20};
};

TEST_F(LevelLoading, TheLastStepWaitsForTheEndingAnimations) {
  LevelLoadScreen screen;
  for (auto& list : screen.mMeshLists) ASSERT_EQ(list->mEntities.size(), 1u);
  const float seconds = TimeToTheEnd(screen);
  // The fence eases to its end, then the sprouts play their 0.9 s of
  // animation at one and a half speed.
  EXPECT_NEAR(seconds, LevelLoadScreen::kEaseSeconds + 0.9f / 1.5f, 1.5f * mTimer.Step());
  EXPECT_EQ(mWorld.mReports.Count(), 0u) << (mWorld.mReports.Count() ? mWorld.mReports.Reports()[0] : "");
}

TEST_F(LevelLoading, AnAnimationThatNeverEndsIsWaitedForAtMostThreeSeconds) {
  LevelLoadScreen screen;
  screen.mMeshLists[2]->SetLoop(true);
  const float seconds = TimeToTheEnd(screen);
  EXPECT_GE(seconds, LevelLoadScreen::kMaxEndingSeconds);
  EXPECT_LE(seconds, LevelLoadScreen::kMaxEndingSeconds + mTimer.Step());
}

}  // namespace
