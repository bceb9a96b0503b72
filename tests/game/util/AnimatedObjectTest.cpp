// Decorations read from a list file: defaults of short entries, the play
// and rest cycle, looping sprites, and the map's switches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/AnimatedSprite.h"
#include "engine/util/Random.h"
#include "game/util/AnimatedObject.h"
#include "tests/engine/drawables/DrawableWorld.h"

namespace {

// The objects are freed in the destructor's body, so mWorld and its files are still there when
// they go; members are destroyed only after the body.
class AnimatedObjects : public testing::Test {
 protected:
  AnimatedObjects() {
    mWorld.Write("cow.png", TestSupport::EncodePng(320, 64, TestSupport::SolidPixels(320, 64, {9, 9, 9, 255})));
    // A fixed seed keeps the random start times the same from run to run.
    Orvik::SeedRand(7);
  }
  ~AnimatedObjects() override { DeleteAnimatedObjects(mList); }

  // Sprites "Cow" (5 frames) and "Tail" (5 frames, looping) and a list.
  void Load(const std::string& entries) {
    // The entries are pasted as Lua text into AllObjects, so a test can put anything there,
    // numbers and strings included. Loading adds to mList, so a test that loads twice empties it
    // in between.
    mWorld.Write("animals.lua",
                 "Cow = { Image = \"cow.png\", Animation = { FramesCols = 5, FramesRows = 1, NumFrames = 5 } }\n"
                 "Tail = { Image = \"cow.png\", Animation = { FramesCols = 5, FramesRows = 1, NumFrames = 5, "
                 "Loop = 1 } }\nAllObjects = { " + entries + " }\n");
    ASSERT_TRUE(LoadAnimatedObjects("animals.lua", "AllObjects", mList));
  }

  TestSupport::DrawableWorld mWorld;
  AnimatedObjectList mList;
};

struct EntryCase {
  std::string name;
  std::string entry;
  float x, y;
  uint32_t pause;
  float scale;
  bool active;
  float alpha;
};

void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

class ListEntries : public AnimatedObjects, public testing::WithParamInterface<EntryCase> {};

TEST_P(ListEntries, TakeTheirDefaults) {
  const EntryCase& c = GetParam();
  Load(c.entry);
  ASSERT_EQ(mList.size(), 1u);
  const AnimatedObject& object = *mList[0];
  EXPECT_EQ(object.mX, c.x);
  EXPECT_EQ(object.mY, c.y);
  EXPECT_EQ(object.mPause, c.pause);
  EXPECT_EQ(object.mScale, c.scale);
  EXPECT_EQ(object.mActive != 0, c.active);
  EXPECT_EQ(object.mAlpha, c.alpha);
  // The first start lies between one and two pauses, the upper end left out: a pause of 3 gives 3
  // or more but less than 6.
  EXPECT_GE(object.mNextStart, static_cast<float>(c.pause));
  EXPECT_LT(object.mNextStart, 2.0f * c.pause);
}

// A pause left out is 3, but a written 0 becomes 10. A y that is no number costs the x as well, so
// 100 turns into 0. The active value loses its fraction, 0.5 giving 0, and 65536, which is
// 0x10000, has nothing in its low 16 bits and counts as 0 too.
INSTANTIATE_TEST_SUITE_P(
    Entries, ListEntries,
    testing::ValuesIn(std::vector<EntryCase>{
        {"OnlyPlaceAndName", "{100, 200, \"Cow\"}", 100, 200, 3, 1.0f, true, 1.0f},
        {"Full", "{1, 2, \"Cow\", 4, 0.5, 1, 0.25}", 1, 2, 4, 0.5f, true, 0.25f},
        {"YNotANumber", "{100, \"up\", \"Cow\"}", 0, 0, 3, 1.0f, true, 1.0f},
        {"ZeroIsInactive", "{0, 0, \"Cow\", 3, 1, 0}", 0, 0, 3, 1.0f, false, 1.0f},
        {"HalfTruncatesToInactive", "{0, 0, \"Cow\", 3, 1, 0.5}", 0, 0, 3, 1.0f, false, 1.0f},
        {"TwoIsActive", "{0, 0, \"Cow\", 3, 1, 2}", 0, 0, 3, 1.0f, true, 1.0f},
        {"SixteenBitZeroIsInactive", "{0, 0, \"Cow\", 3, 1, 65536}", 0, 0, 3, 1.0f, false, 1.0f},
        {"ZeroPauseIsTen", "{0, 0, \"Cow\", 0}", 0, 0, 10, 1.0f, true, 1.0f},
        {"HugeActiveIsActive", "{0, 0, \"Cow\", 3, 1, 1e30}", 0, 0, 3, 1.0f, true, 1.0f},
        {"HugePauseIsCapped", "{0, 0, \"Cow\", 1e30}", 0, 0, 1000000, 1.0f, true, 1.0f},
    }),
    [](const testing::TestParamInfo<EntryCase>& info) { return info.param.name; });

TEST_F(AnimatedObjects, NonTableEntriesAreSkippedAndAMissingListAddsNothing) {
  Load("{1, 1, \"Cow\"}, 5, \"x\", {2, 2, \"Cow\"}");
  EXPECT_EQ(mList.size(), 2u);
  EXPECT_FALSE(LoadAnimatedObjects("animals.lua", "Nothing", mList));
  EXPECT_EQ(mList.size(), 2u);
}

TEST_F(AnimatedObjects, PlayShowsEachFrameForASeventhThenRests) {
  Load("{0, 0, \"Cow\", 2}");
  AnimatedObject& cow = *mList[0];
  // Read before the first update, because the end of a play sets a new start.
  const float firstStart = cow.mNextStart;
  while (!cow.mPlaying) cow.Update(0.01f);
  EXPECT_NEAR(cow.mTime, 0.0f, 1e-6f) << "a play starts its clock";
  std::vector<int> frames;
  while (cow.mPlaying) {
    if (frames.empty() || frames.back() != cow.mFrame) frames.push_back(cow.mFrame);
    cow.Update(0.01f);
  }
  EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3, 4}));
  // Five frames at seven a second last about 0.714 s, and the play may end up to one step of 0.01
  // s late.
  EXPECT_NEAR(cow.mTime, 5.0f / 7.0f, 0.011f);
  EXPECT_GE(cow.mNextStart, 2.0f);
  EXPECT_LE(cow.mNextStart, 3.0f);
  EXPECT_GE(firstStart, 2.0f);
}

TEST_F(AnimatedObjects, LoopingSpritePlaysWithoutRest) {
  Load("{0, 0, \"Tail\"}");
  AnimatedObject& tail = *mList[0];
  EXPECT_EQ(tail.mPlaying, 1);
  // Just past six sevenths of a second the step is 6, which wraps to frame 1. The extra 0.001
  // keeps rounding from leaving it at step 5.
  tail.Update(6.0f / 7.0f + 0.001f);
  EXPECT_EQ(tail.mFrame, 1);  // 6 mod 5
  tail.mPlaying = 0;
  EXPECT_FALSE(tail.Update(0.1f));
}

TEST_F(AnimatedObjects, SwitchesTouchTheFirstThreeOfAtLeastThree) {
  Load("{0, 0, \"Cow\", 3, 1, 0}, {0, 0, \"Cow\", 3, 1, 0}");
  ActivateAnimatedObjects(mList);
  EXPECT_EQ(mList[0]->mActive, 0) << "fewer than three: nothing";
  DeleteAnimatedObjects(mList);
  Load("{0, 0, \"Cow\", 3, 1, 0}, {0, 0, \"Cow\", 3, 1, 0}, {0, 0, \"Cow\", 3, 1, 0}, {0, 0, \"Cow\", 3, 1, 0}");
  ActivateAnimatedObjects(mList);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(mList[i]->mActive, 1);
  EXPECT_EQ(mList[3]->mActive, 0);
  // One short step has to be enough, though a pause of 3 would put the start at 3 s or later.
  mList[0]->Update(0.01f);
  EXPECT_EQ(mList[0]->mPlaying, 1) << "an activated object plays at once";
  // Places count from 0, so 4 is one past the end of the four objects and must change nothing.
  DeactivateAnimatedObject(mList, 4);
  DeactivateAnimatedObject(mList, 1);
  EXPECT_EQ(mList[1]->mActive, 0);
  // Switching off also has to end the play that the update above began.
  DeactivateAnimatedObjects(mList);
  EXPECT_EQ(mList[0]->mActive, 0);
  EXPECT_EQ(mList[0]->mPlaying, 0);
}

}  // namespace
