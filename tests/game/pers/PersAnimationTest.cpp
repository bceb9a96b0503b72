// Character animation: sets read once and their skeletons lent and pooled,
// poses between key frames, mirroring, the end of a cycle moving the owner,
// the player's record, and the hand corrections.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
#include "engine/render/Bone.h"
#include "engine/render/Skeleton.h"
#include "engine/render/SkeletonManager.h"
#include "game/pers/CorrectionDataTable.h"
#include "game/pers/PersAnimatedManager.h"
#include "game/pers/PersAnimation.h"
#include "game/pers/PersAnimationManager.h"
#include "tests/engine/drawables/DrawableWorld.h"

namespace {

// Two bones; "step" moves the root 30 to the left over three key frames of
// durations 0, 0.1 and 0.1 and turns the arm.
constexpr const char* kSkeleton = "Two = { Name = 'root', { Name = 'arm', Pos = {0, -10} } }\n";
// Nine numbers make a key. The checks below read the first two as the place, the third as the
// frame, the fourth as the angle and the eighth as the flip. The times add up, so the keys stand
// at 0, 0.1 and 0.2 seconds.
constexpr const char* kStep =
    "TimeList = { 0, 0.1, 0.1 }\n"
    "root = { {0, 0, 0, 0, 1, 1, 0, 0, 0}, {10, 0, 0, 0, 1, 1, 0, 0, 0}, {30, 0, 0, 0, 1, 1, 0, 0, 0} }\n"
    "arm = { {0, -10, 0, 0, 1, 1, 0, 1, 0}, {0, -10, 2, 0.2, 1, 1, 0, 1, 0}, {0, -10, 4, 0.4, 1, 1, 0, 1, 0} }\n";
// The root's offset differs on the two axes, so a step along the wrong axis, or added instead of
// subtracted, shows in the owner's place.
constexpr const char* kStill =
    "TimeList = { 0.5 }\n"
    "root = { {-5, 4, 0, 0, 1, 1, 0, 0, 0} }\n"
    "arm = { {0, -10, 0, 0, 1, 1, 0, 0, 0} }\n";

class PersAnimationTest : public testing::Test {
 protected:
  // The set holds bad entries on purpose. In List the second 'step' must not replace the first and
  // the bare 5 is passed over, which leaves two animations. In ObjList the second id 3, the bare 9
  // and the id 1.7 do the same for the corrections.
  PersAnimationTest() {
    mWorld.Write("two.lua", kSkeleton);
    mWorld.Write("step.lua", kStep);
    mWorld.Write("still.lua", kStill);
    mWorld.Write("set.lua", "SkeletonFile = 'two.lua'\nSkeletonTable = 'Two'\n"
                            "List = { { 'step', 'step.lua' }, { 'still', 'still.lua' }, { 'step', 'still.lua' }, 5 }\n"
                            "ObjList = { { name = 'step', data = { { id = 3, angle = 0.5, sX = 2, pY = 7 }, { id = 3 } } },"
                            " { name = 'still', data = { 9, { id = 1.7, pX = 1 } } } }\n");
  }
  // Members are destroyed in reverse order, so the sets and their pool go before the skeleton
  // manager, and the world with the files goes last.
  TestSupport::DrawableWorld mWorld;
  Orvik::SkeletonManager mSkeletons;
  PersAnimationManager mSets;
};

TEST_F(PersAnimationTest, ASetIsReadOnceAndItsSkeletonsArePooled) {
  Orvik::Vector2 owner;
  Orvik::Skeleton* first = nullptr;
  {
    PersAnimatedManager a(7, "set.lua", &owner);
    // Set 7 is already read, so this file name is not used: "other.lua" was not written, yet no
    // report is made at the end.
    PersAnimatedManager b(7, "other.lua", &owner);
    ASSERT_NE(a.mSkeleton, nullptr);
    EXPECT_NE(a.mSkeleton, b.mSkeleton);
    first = b.mSkeleton;  // b goes first, so its skeleton heads the pool
    ASSERT_EQ(mSets.mSets.size(), 1u);
    EXPECT_EQ(mSets.mSets[7]->mAnimations.size(), 2u);
  }
  EXPECT_EQ(mSets.mPool[7].size(), 2u);
  PersAnimatedManager c(7, "set.lua", &owner);
  EXPECT_EQ(c.mSkeleton, first) << "the first given back is lent first";
  EXPECT_EQ(mSets.mPool[7].size(), 1u);
  EXPECT_EQ(mWorld.mReports.Count(), 0u);
}

TEST_F(PersAnimationTest, PosesBetweenKeyFramesAndMirrors) {
  Orvik::Vector2 owner(100.0f, 200.0f);
  PersAnimatedManager player(7, "set.lua", &owner);
  ASSERT_TRUE(player.SetAnimation("step"));
  EXPECT_FALSE(player.SetAnimation("step")) << "the current one keeps running";
  // 0.15 lies halfway between the keys at 0.1 and 0.2, so the root's offset is 10 + 0.5 * 20 = 20.
  // For direction 0 it is subtracted from the owner's x.
  EXPECT_FALSE(player.Update(0.15f, 0));
  Orvik::Bone* root = player.mSkeleton->GetBone(0);
  Orvik::Bone* arm = player.mSkeleton->GetBone(1);
  EXPECT_EQ(player.mState->mLastIndex, 1);
  EXPECT_FLOAT_EQ(root->mWorldPos.x, 100.0f - 20.0f) << "halfway between 10 and 30";
  EXPECT_FLOAT_EQ(arm->mAngle, 0.3f);
  // The frame is held from the earlier key and not blended; halfway between 2 and 4 would give 3.
  EXPECT_EQ(arm->mFrame, 2.0f);
  EXPECT_EQ(arm->mFlipH, 1);
  // The last key frame ends the cycle: the owner steps to the root.
  EXPECT_TRUE(player.Update(0.1f, 0));
  // The time reaches 0.25, past the last key at 0.2. The owner moves by the last root offset, 100
  // - 30 = 70, and the play time starts at 0 without carrying over the extra 0.05.
  EXPECT_FLOAT_EQ(owner.x, 70.0f);
  EXPECT_FLOAT_EQ(player.mState->mPlayTime, 0.0f);

  // The owner now stands at 70. Mirroring adds the root's offset instead of subtracting it,
  // negates the angle and turns the flip over.
  PersAnimatedManager mirrored(7, "set.lua", &owner);
  mirrored.mMirror = 1;
  mirrored.SetAnimation("step");
  mirrored.Update(0.15f, 0);
  EXPECT_FLOAT_EQ(mirrored.mSkeleton->GetBone(0)->mWorldPos.x, 70.0f + 20.0f);
  EXPECT_FLOAT_EQ(mirrored.mSkeleton->GetBone(1)->mAngle, -0.3f);
  EXPECT_EQ(mirrored.mSkeleton->GetBone(1)->mFlipH, 0);
  EXPECT_EQ(mWorld.mReports.Count(), 0u);
}

TEST_F(PersAnimationTest, OneKeyFrameEndsEveryUpdateAlongTheDirectionsAxis) {
  Orvik::Vector2 owner(100.0f, 200.0f);
  PersAnimatedManager player(7, "set.lua", &owner);
  player.SetAnimation("still");
  // Direction 2 moves the owner along y by the root's 4, 200 - 4 = 196, and direction 1 along x by
  // its -5, 100 + 5 = 105. The other axis is left alone.
  EXPECT_TRUE(player.Update(0.01f, 2));
  EXPECT_EQ(owner, Orvik::Vector2(100.0f, 196.0f));
  EXPECT_TRUE(player.Update(0.01f, 1));
  EXPECT_EQ(owner, Orvik::Vector2(105.0f, 196.0f));
  // A failed change also drops the animation that was playing, so the name is empty and the next
  // update ends no cycle.
  EXPECT_FALSE(player.SetAnimation("none"));
  EXPECT_EQ(mWorld.mReports.Count(), 1u) << "an animation the set lacks";
  EXPECT_EQ(player.GetCurrentName(), "");
  EXPECT_FALSE(player.Update(0.1f, 0));
}

TEST_F(PersAnimationTest, ARecordComesBackOnTheSameAnimationFromItsStart) {
  Orvik::Vector2 owner(100.0f, 200.0f);
  PersAnimatedManager player(7, "set.lua", &owner);
  player.SetAnimation("step");
  player.Update(0.15f, 0);
  Orvik::BinaryWriter writer;
  player.Save(writer);
  // The name takes a fixed field of 50 bytes at the front, which leaves 12 for the rest.
  ASSERT_EQ(writer.Bytes().size(), 62u);
  Orvik::Vector2 elsewhere;
  PersAnimatedManager loaded(7, "set.lua", &elsewhere);
  // The reader is already partway through the same animation, so the load has to restart it and
  // not take it for one that keeps running.
  loaded.SetAnimation("step");
  loaded.Update(0.05f, 0);
  Orvik::BinaryReader reader(writer.Bytes().data(), writer.Bytes().size());
  loaded.Load(reader);
  EXPECT_TRUE(reader.Ok());
  EXPECT_EQ(loaded.GetCurrentName(), "step");
  EXPECT_EQ(elsewhere, owner);
  EXPECT_FLOAT_EQ(loaded.mState->mPlayTime, 0.0f);
  // Fifty bytes without an end are no name.
  std::vector<uint8_t> bad = writer.Bytes();
  std::fill(bad.begin(), bad.begin() + 50, 'x');
  Orvik::BinaryReader badReader(bad.data(), bad.size());
  loaded.Load(badReader);
  EXPECT_TRUE(badReader.Failed());
}

TEST_F(PersAnimationTest, CorrectionsByAnimationAndFrameFirstOneStays) {
  CorrectionDataTable table;
  table.Load("set.lua", "ObjList");
  const CorrectionDataTable::CorrectionData* step = table.Get("step", 3);
  ASSERT_NE(step, nullptr);
  // The later entry for id 3 has no angle, so 0.5 shows that the first one was kept. A field left
  // out, such as sY, reads as 0.
  EXPECT_FLOAT_EQ(step->angle, 0.5f);
  EXPECT_FLOAT_EQ(step->sX, 2.0f);
  EXPECT_FLOAT_EQ(step->sY, 0.0f);
  EXPECT_FLOAT_EQ(step->pY, 7.0f);
  const CorrectionDataTable::CorrectionData* still = table.Get("still", 1);
  ASSERT_NE(still, nullptr) << "1.7 is frame 1";
  EXPECT_FLOAT_EQ(still->pX, 1.0f);
  EXPECT_EQ(table.Get("still", 2), nullptr);
  EXPECT_EQ(table.Get("run", 3), nullptr);
  CorrectionDataTable empty;
  empty.Load("", "ObjList");
  EXPECT_TRUE(empty.GetTable().empty());
}

}  // namespace
