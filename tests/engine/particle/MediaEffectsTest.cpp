// The demo data set's effects, figure and animation load without a report
// and run.
#include <gtest/gtest.h>

#include "engine/render/Animation.h"
#include "engine/render/Skeleton.h"
#include "engine/render/SkeletonManager.h"
#include "tests/engine/particle/ParticleWorld.h"

using TestSupport::ParticleWorld;

namespace {

class MediaEffectsTest : public testing::Test {
 protected:
  MediaEffectsTest() { mWorld.mWorld.mFiles.AddSearchPath(MEDIA_DIR); }
  ParticleWorld mWorld;
};

TEST_F(MediaEffectsTest, EveryEffectLoadsAndPlays) {
  for (const char* name : {"Smoke", "Sparkle", "Firefly"}) {
    Orvik::ParticleSystem* prototype = mWorld.mManager->CreateParticleSystem("effects.particle", name);
    ASSERT_GT(prototype->GetCount(), 0u) << name;
    Orvik::ParticleSystem* copy = mWorld.mManager->AddToQueue(mWorld.mQueue, *prototype);
    for (int i = 0; i < 30; ++i) mWorld.Step(1.0f / 60);
    EXPECT_GT(copy->GetBaseParticleSystem(0)->GetLiveCount(), 0u) << name;
    mWorld.mManager->DrawQueue(mWorld.mQueue);
  }
  EXPECT_EQ(mWorld.mWorld.mReports.Count(), 0u);
}

TEST_F(MediaEffectsTest, BurstEndsByItself) {
  mWorld.mManager->AddToQueue(mWorld.mQueue, *mWorld.mManager->CreateParticleSystem("effects.particle", "Sparkle"));
  for (int i = 0; i < 180 && !mWorld.mQueue.empty(); ++i) mWorld.Step(1.0f / 60);
  EXPECT_TRUE(mWorld.mQueue.empty());
}

TEST_F(MediaEffectsTest, FigureAndItsAnimationMatch) {
  Orvik::SkeletonManager skeletons;
  Orvik::Skeleton* figure = skeletons.CreateSkeleton("figure.lua", "Figure");
  ASSERT_EQ(figure->GetBoneCount(), 5u);
  Orvik::Animation wave;
  wave.Load("figure_wave.lua", *figure);
  ASSERT_EQ(wave.mKeyFrames.size(), 3u);
  for (const auto& frame : wave.mKeyFrames) EXPECT_EQ(frame->mKeys.size(), figure->GetBoneCount());
  figure->Draw();
  EXPECT_EQ(mWorld.mWorld.mReports.Count(), 0u);
}

}  // namespace
