// Whose rewards wait after a change of player: the reward queue is built
// from the achievements just read, never from the last player's.
#include <gtest/gtest.h>

#include "tests/game/profile/ProfileFixture.h"
#include "tests/game/profile/SaveFixtures.h"

namespace ProfileTest {
namespace {

using RewardOwner = ProfileFixture;

TEST_F(RewardOwner, TheQueueFollowsTheAchievementsJustRead) {
  gUsersLoaded = true;
  DefineAchievements(3);
  // The first player has completed achievement 2 and not taken its reward;
  // the next one, whose file is read now, has completed nothing.
  mAchievements->AddProgress(2, 10);
  mRewards->Start();
  ASSERT_EQ(mRewards->mQueue, (std::vector<uint32_t>{2}));
  mProfile->mUserId = kUser;
  mProfile->LoadAchievements();
  EXPECT_TRUE(mRewards->mQueue.empty()) << "none of the last player's rewards waits";

  // His own completed reward waits once his file is read.
  mAchievements->AddProgress(3, 10);
  WriteFile(SlotName(Profile::kAchievements), mAchievements->WriteProgress());
  mAchievements->GetAchievement(3)->mFlags = 0;
  mRewards->mQueue.clear();
  EXPECT_TRUE(mProfile->LoadAchievements());
  EXPECT_EQ(mRewards->mQueue, (std::vector<uint32_t>{3}));
}

}  // namespace
}  // namespace ProfileTest
