// The character base and the stand-in: what a click and the pointer do,
// animation switches, hiring and upgrades, the thought bubble drawn beside
// the head (pixels read back), and the records in a level save: laid field
// by field, empty without a player, and refused whole when any value does
// not fit the character.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/app/InputManager.h"
#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
#include "engine/render/TextureManager.h"
#include "engine/script/ScriptFileCache.h"
#include "game/entity/EntityStorehouse.h"
#include "game/pers/CorrectionDataTable.h"
#include "game/pers/PersRunBoy.h"
#include "game/pers/PersRunBuyer.h"
#include "game/pers/PersRunGardener.h"
#include "game/records/TypeEntity.h"
#include "tests/game/pers/PersWorld.h"

namespace {

using namespace PersTests;
using Bytes = std::vector<unsigned char>;

Bytes Record(SaveLoadObject& object) {
  Orvik::BinaryWriter writer;
  object.Save(writer);
  return writer.Bytes();
}

// A worker boy of the press, loaded, walking to the shop with a way of
// several cells.
class PersRecord : public testing::Test {
 protected:
  PersRecord() {
    mWorld.Build();
    mBoy = std::make_unique<PersRunBoy>(30);
    mBoy->Load();
    mBoy->SetActive(true);
    mBoy->SetIJ(8, kLower);
    mBoy->mTarget = TargetCell{2, kLower, mWorld.Storehouse()};
    mBoy->mPath = {{8, 19}, {7, 19}, {6, 19}, {5, 19}};
    mBoy->mHintPath = {{8, 19}, {8, 18}};
    mBoy->mCarriedGood = 84;
    mBoy->SetAnimation("run", Pers::kLeft);
  }
  // Loads the bytes into the boy: true when it took them.
  bool Loads(const Bytes& bytes) {
    Orvik::BinaryReader reader(bytes.data(), bytes.size());
    mBoy->Load(reader);
    return reader.Ok() && reader.AtEnd();
  }

  PersWorld mWorld;
  std::unique_ptr<PersRunBoy> mBoy;
};

// Each field in its place, then the walking part and the boy's.
TEST_F(PersRecord, LaidFieldByFieldAndWrittenBackEqual) {
  Orvik::BinaryWriter w;
  w.WriteU16(0);     // current player
  w.WriteU8(0);      // direction: left
  w.WriteU16(0);     // upgrade
  w.WriteU8(1);      // active
  w.WriteI32(24);    // the juicer's missing carrot
  w.WriteU8(1);      // busy
  w.WriteI32(mBoy->mObjRightBone);
  w.WriteU8(84);     // a carrot in the hand
  w.WriteF32(3.0f);  // animation speed
  w.WriteF32(3.0f);  // speed
  w.WriteU8(0);      // newly active
  w.WriteF32(0.25f);
  w.WriteU16(0);     // units promised
  w.WriteU8(30);     // kind
  w.WriteU8(0);      // clicked once
  ASSERT_EQ(w.Size(), 33u);
  w.WriteU8(1);  // selectable
  w.WriteU8(TE_WORKER_BOY);
  const char name[50] = "run1";
  w.WriteBytes(name, sizeof name);
  w.WriteF32(8 * 64 + 35);
  w.WriteF32(19 * 24 + 40 - 12);
  w.WriteF32(0.5f);  // play time
  w.WriteI32(2);
  w.WriteI32(kLower);
  w.WriteI32(mWorld.Storehouse()->mId);
  ASSERT_EQ(w.Size(), 109u) << "the base record";
  w.WriteF32(12.0f);  // offset up
  w.WriteU8(0);
  w.WriteU8(1);  // stepped aside
  w.WriteU8(0);
  w.WriteI32(2);
  for (int32_t v : {8, 19, 7, 19}) w.WriteI32(v);
  w.WriteI32(0);
  w.WriteF32(0.0f);  // the boy's "no" timer
  const Bytes laid = w.Bytes();

  ASSERT_TRUE(Loads(laid));
  EXPECT_EQ(mBoy->mDreamFrame, 24);
  EXPECT_EQ(mBoy->mCarriedGood, 84);
  EXPECT_EQ(mBoy->mBusy, 1);
  EXPECT_FLOAT_EQ(mBoy->mAnimTime, 0.25f);
  EXPECT_EQ(mBoy->CurrentAnimation(), "run1");
  EXPECT_EQ(mBoy->mCurAnimated->mState->mPlayTime, 0.0f) << "the animation starts again";
  IJ cell;
  mBoy->GetIJ(cell.i, cell.j);
  EXPECT_EQ(cell, (IJ{8, kLower}));
  EXPECT_EQ(mBoy->mTarget.entity, mWorld.Storehouse());
  EXPECT_EQ(mBoy->mPath, (std::vector<IJ>{{8, 19}, {7, 19}}));
  EXPECT_TRUE(mBoy->mHintPath.empty());
  EXPECT_EQ(mBoy->mSteppedAside, 1);
  Bytes again = Record(*mBoy);
  // Only the play time differs: the animation restarted.
  std::memset(again.data() + 35 + 58, 0, 4);
  Bytes expected = laid;
  std::memset(expected.data() + 35 + 58, 0, 4);
  EXPECT_EQ(again, expected);
  EXPECT_EQ(mWorld.Reports().Count(), 0u);
}

TEST_F(PersRecord, WithoutAPlayerNothingIsWrittenOrRead) {
  PersRunBoy bare(30);
  EXPECT_TRUE(Record(bare).empty());
  const Bytes some = {1, 2, 3};
  Orvik::BinaryReader reader(some.data(), some.size());
  bare.Load(reader);
  EXPECT_EQ(reader.Position(), 0u);
  EXPECT_TRUE(reader.Ok());
}

struct Damage {
  std::string name;
  std::size_t at;
  std::vector<unsigned char> bytes;  // written over the record from at
};

Bytes F32(float value) {
  Bytes out(4);
  std::memcpy(out.data(), &value, 4);
  return out;
}
Bytes I32(int32_t value) {
  Bytes out(4);
  std::memcpy(out.data(), &value, 4);
  return out;
}

class PersDamage : public PersRecord, public testing::WithParamInterface<Damage> {};

// Any one value that does not fit fails the load and changes nothing.
TEST_P(PersDamage, IsAMismatchThatChangesNothing) {
  const Bytes good = Record(*mBoy);
  ASSERT_GT(good.size(), 150u);
  Bytes bad = good;
  const Damage& d = GetParam();
  std::copy(d.bytes.begin(), d.bytes.end(), bad.begin() + static_cast<std::ptrdiff_t>(d.at));
  Orvik::BinaryReader reader(bad.data(), bad.size());
  mBoy->Load(reader);
  EXPECT_TRUE(reader.Failed());
  EXPECT_EQ(Record(*mBoy), good);
}

// Offsets: 0 player, 2 direction, 3 upgrade, 5 active, 6 dream, 10 busy,
// 11 "obj_right", 15 carried, 16 and 20 speeds, 25 time, 31 kind, 33
// selectable, 34 type, 35 name, 85 x, 89 y, 93 play time, 97 target, 105
// its object; 109 offset up, 113 flags, 116 the way (4 cells), 152 the way
// shown (2 cells); the boy's own field has its table beside his tests.
std::vector<Damage> Damages() {
  const Bytes fly = {'f', 'l', 'y', 0};
  return {
      {"PlayerIndex", 0, {2, 0}},
      {"Direction", 2, {4}},
      {"UpgradeNotBought", 3, {1, 0}},
      {"ActiveByte", 5, {2}},
      {"DreamPastTheBubbles", 6, I32(38)},
      {"DreamBelowNone", 6, I32(-2)},
      {"BusyByte", 10, {7}},
      {"ObjRightBone", 11, I32(3)},
      {"UnknownGood", 15, {90}},
      {"SpeedNotANumber", 16, F32(std::numeric_limits<float>::quiet_NaN())},
      {"NegativeSpeed", 20, F32(-1.0f)},
      {"EndlessTime", 25, F32(std::numeric_limits<float>::infinity())},
      {"Kind", 31, {34}},
      {"Type", 34, {TE_FAIRY}},
      {"NameUnterminated", 35, Bytes(50, 'x')},
      {"NameNotInTheSet", 35, fly},
      {"OffTheScreen", 85, F32(1200.0f)},
      {"NegativePlayTime", 93, F32(-0.5f)},
      {"TargetOutOfTheField", 97, I32(16)},
      {"UnknownObject", 105, I32(999)},
      {"OffsetUp", 109, F32(20.0f)},
      {"PausedByte", 115, {2}},
      {"WayLongerThanTheBytes", 116, I32(1000)},
      {"WayCellOutOfTheField", 120, I32(-1)},
      {"WayNotStepping", 128, I32(5)},
      {"WayNotBesideTheCharacter", 120, I32(6)},
      {"ShownWayNotStepping", 164, I32(3)},
  };
}

INSTANTIATE_TEST_SUITE_P(Fields, PersDamage, testing::ValuesIn(Damages()),
                         [](const testing::TestParamInfo<Damage>& info) { return info.param.name; });

TEST_F(PersRecord, ATargetNowhereAndNoObjectFit) {
  Bytes bytes = Record(*mBoy);
  const Bytes nowhere = I32(-10);
  std::copy(nowhere.begin(), nowhere.end(), bytes.begin() + 97);
  std::copy(nowhere.begin(), nowhere.end(), bytes.begin() + 101);
  const Bytes none = I32(-1);
  std::copy(none.begin(), none.end(), bytes.begin() + 105);
  ASSERT_TRUE(Loads(bytes));
  EXPECT_EQ(mBoy->mTarget.i, -10);
  EXPECT_EQ(mBoy->mTarget.entity, nullptr);
}

// ---- the base ----

TEST(PersBase, HitsOnItsEdgesClicksAndSwitchesAnimations) {
  PersWorld world;
  world.Build();
  Walker walker;
  walker.SetIJ(5, kLower);
  const Orvik::Vector2 root = walker.RootPosition();
  EXPECT_TRUE(walker.HitTest(Orvik::Vector2(root.x + 32.0f, root.y - 64.0f)));
  EXPECT_EQ(walker.mHover, 1);
  walker.mHover = -1;
  EXPECT_FALSE(walker.HitTest(Orvik::Vector2(root.x + 32.5f, root.y)));
  EXPECT_EQ(walker.mHover, -1);
  EXPECT_TRUE(walker.HitTest(Orvik::Vector2(root.x - 32.0f, root.y + 32.0f)));

  // The same animation goes on; direction 200 keeps the mirror.
  walker.SetAnimation("run", Pers::kRight);
  walker.Update(0.3f);
  walker.mAnimTime = 1.0f;
  walker.SetAnimation("run", Pers::kKeepDirection);
  EXPECT_GT(walker.mCurAnimated->mState->mPlayTime, 0.0f);
  EXPECT_EQ(walker.mAnimTime, 1.0f);
  EXPECT_EQ(walker.mCurAnimated->mMirror, 1);
  walker.mCarriedGood = 85;
  walker.SetAnimation("run", Pers::kKeepDirection);
  EXPECT_EQ(walker.CurrentAnimation(), "run1") << "carrying";
  EXPECT_EQ(walker.mAnimTime, 0.0f);

  // A click it takes only as a fresh press.
  Orvik::InputManager input;
  walker.mHover = 1;
  EXPECT_FALSE(walker.OnClick());
  input.mLeftButton = 1;
  EXPECT_TRUE(walker.OnClick());
  EXPECT_EQ(walker.mClicked, 1);
  EXPECT_EQ(world.Characters().mLastClicked, &walker);
  world.Characters().mLastClicked = nullptr;
  EXPECT_EQ(world.Reports().Count(), 0u);
}

TEST(PersBase, HiringUpgradesAndPrices) {
  PersWorld world;
  Level& level = world.Build();
  (void)level;
  PersRunGardener gardener;
  EXPECT_EQ(gardener.mTypeCode, TE_GARDENER);
  EXPECT_EQ(gardener.mCost.GetValue(0), 70) << "the gardener's own hiring price";
  gardener.mCost.mBoughtStep = 1;
  gardener.SetActive(true);
  EXPECT_EQ(gardener.GetNextUpgradePrice(), 120);
  EXPECT_TRUE(gardener.Upgrade());
  EXPECT_FALSE(gardener.Upgrade()) << "the second step is not bought";
  EXPECT_EQ(gardener.mUpgrade, 1);
  EXPECT_EQ(gardener.GetNextUpgradePrice(), 250);
  gardener.mDreamFrame = 8;
  gardener.mCarriedGood = 126;
  gardener.SetActive(false);
  EXPECT_EQ(gardener.mUpgrade, 1) << "dismissed, it keeps its level";
  EXPECT_EQ(gardener.mDreamFrame, -1);
  EXPECT_EQ(gardener.mCarriedGood, 0);
  gardener.SetActive(true);
  EXPECT_EQ(gardener.mUpgrade, 0);
  PersRunBuyer buyer(139);
  EXPECT_TRUE(buyer.mCost.mSteps.empty());
  EXPECT_EQ(buyer.GetNextUpgradePrice(), 0) << "no steps, no price";
}

// Buyers of one kind loaded while a level loads share one reading of their
// carried goods' corrections; one loaded outside a load reads its own.
TEST(PersBase, BuyersOfAKindLoadedTogetherShareOneReadingOfTheirCorrections) {
  PersWorld world;
  world.Build();
  PersRunBuyer alone(139);
  alone.Load();
  ASSERT_FALSE(alone.mCorrection->GetTable().empty());
  {
    Orvik::ScriptFileCache::Phase loading;
    PersRunBuyer first(139), second(139);
    first.Load();
    second.Load();
    EXPECT_EQ(&first.mCorrection->GetTable(), &second.mCorrection->GetTable());
    EXPECT_NE(&first.mCorrection->GetTable(), &alone.mCorrection->GetTable());
    EXPECT_EQ(first.mCorrection->GetTable().size(), alone.mCorrection->GetTable().size());
  }
  EXPECT_EQ(world.Reports().Count(), 0u);
}

TEST(PersBase, AMissingAnimationIsReportedOnce) {
  PersWorld world;
  world.Build();
  Walker walker;
  for (int k = 0; k < 5; ++k) walker.SetAnimation("fly", Pers::kKeepDirection);
  EXPECT_EQ(world.Reports().Count(), 1u);
  EXPECT_EQ(walker.CurrentAnimation(), "");
}

// ---- the bubble ----

class PersBubble : public testing::Test {
 protected:
  PersBubble() : mWorld(true) {}
  void SetUp() override {
    ASSERT_TRUE(mWorld.Drawables().Gl().Ok()) << mWorld.Drawables().Gl().Error();
    mWorld.Build(File(), true);
    mTarget = Orvik::_GetTextureManager()->CreateRenderTexture("target");
    ASSERT_NE(mTarget, nullptr);
    mWorld.Drawables().Render().mClearColour = Orvik::Colour(0, 0, 0, 1);
  }
  // Stands the walker with its root at (x, y) and draws its bubble alone.
  TestSupport::Rgba Bubble(Walker& walker, float x, float y, int dx, int dy) {
    walker.mPos = Orvik::Vector2(x, y);
    walker.mCurAnimated->Update(0.0f, walker.mDirection);
    auto& render = mWorld.Drawables().Render();
    render.BeginFrame();
    render.BeginScene(mTarget);
    walker.DrawDream();
    render.EndScene();
    return mWorld.Drawables().Gl().PixelAt(mTarget, static_cast<int>(std::lround(walker.mDreamPos.x)) + dx,
                                      static_cast<int>(std::lround(walker.mDreamPos.y)) + dy);
  }

  PersWorld mWorld;
  Orvik::Texture* mTarget = nullptr;
};

// Along a quarter turn across the screen: right of the head at the left
// edge, over it in the middle, left of it at the right edge; the carrot's
// picture in the bubble.
TEST_F(PersBubble, LeansInwardsAcrossTheScreen) {
  Walker walker;
  walker.mDreamFrame = 0;
  const float y = 500.0f;
  struct Place {
    float x;
    float expectX;
    float expectY;
  };
  const float r = std::sqrt(0.5f);
  for (const Place& p : {Place{0.0f, 65 * r - 50, -100 * r + 25 + y - 52},
                         Place{512.0f, 512.0f - 50.0f, -100.0f + 25.0f + y - 52.0f},
                         Place{1024.0f, 1024.0f - 65 * r - 50, -100 * r + 25 + y - 52}}) {
    // The carrot's orange somewhere in the picture's square of the bubble.
    bool orange = false;
    for (int dy = 15; dy <= 40 && !orange; dy += 3)
      for (int dx = 20; dx <= 45 && !orange; dx += 3)
        orange = TestSupport::NearRgb(Bubble(walker, p.x, y, dx, dy), TestSupport::Rgba{240, 120, 20, 255});
    EXPECT_NEAR(walker.mDreamPos.x, p.expectX, 0.01f) << p.x;
    EXPECT_NEAR(walker.mDreamPos.y, p.expectY, 0.01f) << p.x;
    EXPECT_TRUE(orange) << p.x << ": no carrot in the bubble";
    const TestSupport::Rgba rim = Bubble(walker, p.x, y, 48, 6);
    EXPECT_GT(rim.r + rim.g + rim.b, 600) << "the bubble's white";
  }
  walker.mDreamFrame = -1;
  const TestSupport::Rgba none = Bubble(walker, 512.0f, y, 32, 27);
  EXPECT_LT(none.r + none.g + none.b, 30);
  EXPECT_EQ(mWorld.Reports().Count(), 0u);
}

// Within 50 of the storehouse's sides no bubble shows; the storehouse's
// box stays as it was however often it is asked.
TEST_F(PersBubble, HiddenBesideTheStorehouse) {
  Walker walker;
  walker.mDreamFrame = 0;
  Entity* store = mWorld.Storehouse();
  const Orvik::Rect box = store->mRect;
  const float y = (box.top + box.bottom) / 2.0f;
  Bubble(walker, box.right + 50.0f, y, 48, 27);
  EXPECT_EQ(walker.mDreamHidden, 1) << "the edge is in";
  const TestSupport::Rgba hidden = Bubble(walker, box.left - 50.0f, y, 32, 27);
  EXPECT_EQ(walker.mDreamHidden, 1);
  EXPECT_LT(hidden.r + hidden.g + hidden.b, 30);
  Bubble(walker, box.right + 51.0f, y, 48, 27);
  EXPECT_EQ(walker.mDreamHidden, 0);
  for (int k = 0; k < 1000; ++k) walker.DrawDream();
  EXPECT_EQ(store->mRect.left, box.left);
  EXPECT_EQ(store->mRect.right, box.right);
}

}  // namespace
