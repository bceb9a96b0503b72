// Level 5's thieves in the real game, caught as a player catches them: on
// a 1/60 s step, clicks at a human pace (six a second at most), each at the
// middle of the thief's figure as it is drawn at that moment. At cage level
// 0 a catch takes ten such clicks while he walks on.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "engine/render/Bone.h"
#include "engine/render/Skeleton.h"
#include "game/game/Level.h"
#include "game/gui/GameGuiManager.h"
#include "game/main/Main.h"
#include "game/pers/PersAnimation.h"
#include "game/pers/PersManager.h"
#include "game/pers/PersRunThief.h"
#include "game/pers/PersThiefManager.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/GameDriver.h"

namespace {

constexpr int kFramesPerSecond = 60;
constexpr int kClicksPerSecond = 6;

// The first thief out of his bush and on his way; null while none is.
PersRunThief* ThiefOnHisWay() {
  PersManager* characters = PersManager::Instance();
  if (!characters || !characters->mThiefManager) return nullptr;
  for (PersRunThief* thief : characters->mThiefManager->mThieves)
    if (thief->mIsActive && thief->mHidden == 0) return thief;
  return nullptr;
}

// The middle of the box round his figure's bones as drawn now.
Orvik::Vector2 FigureMiddle(const PersRunThief& thief) {
  const Orvik::Skeleton& skeleton = *thief.mCurAnimated->mSkeleton;
  float left = std::numeric_limits<float>::max(), top = left;
  float right = -left, bottom = -left;
  for (const Orvik::Bone* bone : skeleton.mBones) {
    left = std::min(left, bone->mWorldPos.x);
    right = std::max(right, bone->mWorldPos.x);
    top = std::min(top, bone->mWorldPos.y);
    bottom = std::max(bottom, bone->mWorldPos.y);
  }
  return Orvik::Vector2((left + right) / 2.0f, (top + bottom) / 2.0f);
}

TEST(ThiefPlay, LevelFivesThievesAreCaughtByClicksAtAHumanPace) {
  TestSupport::AssertionRecorder reports;
  TestSupport::GameDriver game;
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(game.StartLevel(5));
  game.TheMain().GetGameGuiManager()->Show(GMT_NONE);
  game.Step(2);
  const std::size_t thieves = PersManager::Instance()->mThiefManager->mThieves.size();
  ASSERT_GE(thieves, 1u);
  int caught = 0;
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(game.StepUntil([] { return ThiefOnHisWay() != nullptr; }, 90 * kFramesPerSecond))
        << "thief " << round + 1 << " never came out";
    PersRunThief* thief = ThiefOnHisWay();
    int clicks = 0;
    // Ten seconds of clicking, at most.
    while (thief->mIsActive && clicks < 10 * kClicksPerSecond) {
      const Orvik::Vector2 at = FigureMiddle(*thief);
      ASSERT_TRUE(game.Click(static_cast<int>(at.x), static_cast<int>(at.y)));
      ++clicks;
      game.Step(kFramesPerSecond / kClicksPerSecond - 2);
    }
    EXPECT_EQ(thief->mIsActive, 0) << "thief " << round + 1 << " still free after " << clicks << " clicks, cage "
                                   << thief->mCage->mFill << " of " << thief->mCage->Capacity();
    caught += thief->mIsActive == 0;
  }
  EXPECT_EQ(caught, 2);
  EXPECT_EQ(reports.Count(), 0u) << (reports.Count() ? reports.Reports()[0] : "");
}

}  // namespace
