// The demo data set's effects, figure and animation load without a report
// and run; every effect of the data set is big enough to be seen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>

#include "engine/render/AnimatedSprite.h"
#include "engine/render/Animation.h"
#include "engine/render/Skeleton.h"
#include "engine/render/SkeletonManager.h"
#include "tests/engine/particle/ParticleWorld.h"

using TestSupport::ParticleWorld;

namespace {

class MediaEffectsTest : public testing::Test {
 protected:
  // The world member is built before this body runs, so its file system is there to take the
  // folder. From then on the tests name the data files without a path.
  MediaEffectsTest() { mWorld.mWorld.mFiles.AddSearchPath(MEDIA_DIR); }
  ParticleWorld mWorld;
};

TEST_F(MediaEffectsTest, EveryEffectLoadsAndPlays) {
  for (const char* name : {"Smoke", "Sparkle", "Firefly"}) {
    const Orvik::ParticlePrototype* prototype = mWorld.mManager->CreatePrototype("effects.particle", name);
    // An assert and not an expect, because emitter 0 is used below.
    ASSERT_GT(prototype->GetCount(), 0u) << name;
    // The queue owns the copy. It is not emptied between the names, so the earlier effects are
    // stepped and drawn along with the later ones.
    Orvik::ParticleSystem* copy = mWorld.mManager->AddToQueue(mWorld.mQueue, *prototype);
    // Half a second, after which even the one-shot "Sparkle" is expected to have live particles.
    for (int i = 0; i < 30; ++i) mWorld.Step(1.0f / 60);
    EXPECT_GT(copy->GetBaseParticleSystem(0)->GetLiveCount(), 0u) << name;
    mWorld.mManager->DrawQueue(mWorld.mQueue);
  }
  EXPECT_EQ(mWorld.mWorld.mReports.Count(), 0u);
}

// A sparkle a few pixels wide is lost on a 1024 x 768 picture: at its
// largest every emitter's particle is at least this wide.
TEST_F(MediaEffectsTest, EveryEffectOfTheDataSetIsBigEnoughToSee) {
  constexpr float kSmallest = 10.0f;
  // Matches the head of a table that starts in the first column, such as "Smoke = {", and captures
  // its name. Indented tables inside an effect do not match, so they are not taken for effects.
  const std::regex table(R"(^([A-Za-z_][A-Za-z0-9_]*)\s*=\s*\{)");
  int emitters = 0;
  for (const auto& entry : std::filesystem::directory_iterator(MEDIA_DIR)) {
    if (entry.path().extension() != ".particle") continue;
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      std::smatch name;
      if (!std::regex_search(line, name, table)) continue;
      const Orvik::ParticlePrototype* effect =
          mWorld.mManager->CreatePrototype(entry.path().filename().string(), name[1].str());
      for (std::size_t k = 0; k < effect->GetCount(); ++k) {
        const Orvik::BaseParticleSystem& emitter = *effect->GetEmitter(k);
        ASSERT_NE(emitter.mSprite, nullptr);
        // An animated sprite is measured by its first frame, any other by its whole source
        // rectangle.
        const Orvik::Rect frame =
            emitter.mSprite->mFrames.empty() ? emitter.mSprite->mSrcRect : emitter.mSprite->mFrames[0];
        float largest = 0.0f;
        // The size keys are factors on the frame: 0.5 on a frame 32 pixels wide gives 16.
        // mLastSizeKey is an index and not a count, so the loop includes it. The longer side
        // counts, which lets a thin streak pass.
        for (uint32_t key = 0; key <= emitter.mLastSizeKey; ++key)
          largest = std::max(largest, std::max(emitter.mSizeKeys[key].w * frame.Width(),
                                               emitter.mSizeKeys[key].h * frame.Height()));
        EXPECT_GE(largest, kSmallest) << entry.path().filename() << " " << name[1] << " emitter " << k;
        ++emitters;
      }
    }
  }
  // Without this the test would pass on an empty folder or when the pattern matches nothing.
  EXPECT_GT(emitters, 50) << "the data set's effects were found";
  EXPECT_EQ(mWorld.mWorld.mReports.Count(), 0u);
}

TEST_F(MediaEffectsTest, BurstEndsByItself) {
  mWorld.mManager->AddToQueue(mWorld.mQueue, *mWorld.mManager->CreatePrototype("effects.particle", "Sparkle"));
  // Gives the burst at most 180 steps, three seconds, so an effect that never ends fails the test
  // instead of hanging it.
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
  // Each key frame holds one key for each of the five bones.
  for (const auto& frame : wave.mKeyFrames) EXPECT_EQ(frame->mKeys.size(), figure->GetBoneCount());
  figure->Draw();
  EXPECT_EQ(mWorld.mWorld.mReports.Count(), 0u);
}

}  // namespace
