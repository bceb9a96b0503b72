// The gardener on demo level 2, its plot bought and he hired: the picking
// table, a pick taken at its frame, a bed emptied under him, a seed order that waits for a free bed,
// the sowing trip to a ripe garden, a missing storehouse, and his record
// laid out, written back and refused when damaged.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
#include "engine/particle/ParticleManager.h"
#include "engine/render/SkeletonManager.h"
#include "game/entity/EntityGarden.h"
#include "game/entity/EntityManager.h"
#include "game/entity/EntityStorehouse.h"
#include "game/entity/EntityWaterwell.h"
#include "game/entity/Plant.h"
#include "game/game/FrameSequences.h"
#include "game/game/Level.h"
#include "game/game/LevelTaskInfo.h"
#include "game/pers/PersAnimation.h"
#include "game/pers/PersAnimationManager.h"
#include "game/pers/PersManager.h"
#include "game/pers/PersRunGardener.h"
#include "game/records/SaveLoadManager.h"
#include "game/records/TableCost.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/render/Bone.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Skeleton.h"
#include "engine/render/TextureManager.h"
#include "game/records/TypeEntity.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/LevelWorld.h"

namespace {

using Bytes = std::vector<unsigned char>;
constexpr float kStep = 1.0f / 60.0f;
constexpr uint8_t kCarrot = 84;

TEST(GardenerPicks, TheTableByCropAndPortionsLeft) {
  struct Row {
    uint8_t crop, portions;
    const char* animation;
    uint16_t picture;
    uint32_t frame;
  };
  const Row rows[] = {
      {84, 3, "carrot03", 8, 2},     {84, 2, "carrot02", 7, 2},     {84, 1, "carrot01", 6, 2},
      {85, 3, "tomato03", 11, 3},    {85, 2, "tomato02", 10, 3},    {85, 1, "tomato01", 9, 3},
      {86, 3, "potatoes03", 17, 3},  {86, 2, "potatoes02", 16, 3},  {86, 1, "potatoes01", 15, 3},
      {87, 3, "sunflower03", 14, 1}, {87, 2, "sunflower02", 13, 3}, {87, 1, "sunflower01", 12, 3},
      {88, 3, "wheat03", 20, 3},     {88, 2, "wheat02", 19, 3},     {88, 1, "wheat01", 18, 3},
      {84, 5, "carrot01", 6, 2},
  };
  for (const Row& row : rows) {
    const PersRunGardener::Pick pick = PersRunGardener::PickOf(row.crop, row.portions);
    ASSERT_NE(pick.animation, nullptr);
    EXPECT_STREQ(pick.animation, row.animation);
    EXPECT_EQ(pick.picture, row.picture) << row.animation;
    EXPECT_EQ(pick.frame, row.frame) << row.animation;
  }
  EXPECT_EQ(PersRunGardener::PickOf(89, 3).animation, nullptr);
}

class Gardener : public testing::Test, protected TestSupport::LevelWorld {
 protected:
  explicit Gardener(bool gl = false) : LevelWorld(Options{.gl = gl}) {}
  void SetUp() override {
    ASSERT_NE(Open(2), nullptr);
    mLevel->mTaskInfo->mMoney = 1000;
    mGarden = dynamic_cast<EntityGarden*>(mLevel->mEntityManager->GetByKind(TE_GARDEN));
    ASSERT_NE(mGarden, nullptr);
    // Level 2's garden is a plot for sale: bought, built, its gardener hired.
    ASSERT_TRUE(mGarden->OnPanelElement("TABGARDEN_BUY"));
    for (int frame = 0; frame < 60 * 10 && mGarden->mConstructing; ++frame) mLevel->Update(kStep);
    ASSERT_TRUE(mGarden->OnPanelElement("CHAR_BUY"));
    mMan = dynamic_cast<PersRunGardener*>(mGarden->mWorker);
    ASSERT_NE(mMan, nullptr);
    mStore = mLevel->GetStorehouse();
    ASSERT_NE(mStore, nullptr);
  }
  bool Picking() const { return mMan->mWorkState == PersRunGardener::kPicking; }
  // Carrot seeds ordered, run until he starts picking.
  void UntilPicking() {
    ASSERT_TRUE(mGarden->OnPanelElement("GARDEN_TASK1"));
    ASSERT_GE(RunUntil([&] { return Picking(); }), 0.0f) << "a carrot grew ripe and he went to pick it";
  }
  Plant& PickedBed() { return mGarden->Bed(static_cast<int>(mGarden->mCurrentBed)); }
  Bytes Record() {
    Orvik::BinaryWriter writer;
    mMan->Save(writer);
    return writer.TakeBytes();
  }

  EntityGarden* mGarden = nullptr;
  PersRunGardener* mMan = nullptr;
  EntityStorehouse* mStore = nullptr;
};

// The carrot comes off its bed once the pick passes its frame, one portion.
TEST_F(Gardener, APickTakesTheCropPastItsFrame) {
  UntilPicking();
  const uint8_t portions = PickedBed().mPortions;
  const PersRunGardener::Pick pick = PersRunGardener::PickOf(kCarrot, portions);
  EXPECT_EQ(mMan->CurrentAnimation(), pick.animation);
  EXPECT_EQ(mMan->mCropPicture, pick.picture);
  EXPECT_EQ(mMan->mPickFrame, pick.frame);
  EXPECT_EQ(mMan->mTaskGood, kCarrot);
  bool early = false;
  ASSERT_GE(RunUntil([&] {
              const int frame = mMan->mCurAnimated->mState->mLastIndex;
              early = early || (Picking() && mMan->mCarriedGood != 0 && frame <= static_cast<int>(pick.frame));
              return !Picking();
            }, 10.0f),
            0.0f);
  EXPECT_FALSE(early) << "not before its frame";
  EXPECT_EQ(mMan->mCarriedGood, kCarrot);
  EXPECT_EQ(PickedBed().mPortions, portions - 1);
  EXPECT_EQ(mMan->mPlantInFront, 0);
  ASSERT_GE(RunUntil([&] { return mStore->mCells.HasItem(kCarrot); }, 30.0f), 0.0f) << "and stores it";
  EXPECT_EQ(Reports().Count(), 0u) << FirstReport();
}

// On his way to the storehouse the carrot is in his hand: its orange shows
// round the hand bone, and nothing orange once his hand is empty.
class GardenerHand : public Gardener {
 protected:
  GardenerHand() : Gardener(true) {}
  // Him drawn alone, the pose of this instant, and the pixels of a box
  // round a bone.
  std::vector<uint8_t> AroundBone(int32_t bone, int half) {
    TestSupport::GlTestContext& gl = Drawables().Gl();
    Orvik::Texture* target = Orvik::_GetTextureManager()->CreateRenderTexture("hand");
    if (!target) return {};
    Orvik::RenderSystem& render = gl.Render();
    render.mClearColour = Orvik::Colour(0, 0, 0, 1);
    mMan->mCurAnimated->Update(0.0f, mMan->mDirection);
    render.BeginFrame();
    render.BeginScene(target);
    mMan->Draw();
    render.EndScene();
    const Orvik::Vector2 at = mMan->mCurAnimated->mSkeleton->mBones[static_cast<std::size_t>(bone)]->mWorldPos;
    return gl.Read(target, static_cast<int>(at.x) - half, static_cast<int>(at.y) - half, 2 * half, 2 * half);
  }
  // Orange pixels in a box round his hand.
  int OrangeAroundTheHand() {
    const std::vector<uint8_t> block = AroundBone(mMan->mObjRightBone, 30);
    int orange = 0;
    for (std::size_t k = 0; k + 3 < block.size(); k += 4)
      if (block[k] > 215 && block[k + 1] > 105 && block[k + 1] < 155 && block[k + 2] < 60) ++orange;
    return orange;
  }
};

TEST_F(GardenerHand, TheCarrotShowsInHisHandOnTheWayToTheStorehouse) {
  ASSERT_TRUE(Drawables().Gl().Ok()) << Drawables().Gl().Error();
  UntilPicking();
  ASSERT_GE(RunUntil([&] { return !Picking() && mMan->mCarriedGood == kCarrot && mMan->IsBusy(); }, 10.0f), 0.0f);
  RunUntil([&] { return false; }, 0.2f);
  ASSERT_EQ(mMan->mCarriedGood, kCarrot) << "still on his way";
  const int carrying = OrangeAroundTheHand();
  mMan->mCarriedGood = 0;
  mMan->mCropPicture = 0;
  const int empty = OrangeAroundTheHand();
  EXPECT_GT(carrying, 20);
  EXPECT_EQ(empty, 0);
}

// Just hired, before he has appeared, he wears the fresh hat: the crown's
// third frame and the brim's second, brighter than the worn one.
TEST_F(GardenerHand, AWorkerJustHiredWearsTheFreshHat) {
  ASSERT_TRUE(Drawables().Gl().Ok()) << Drawables().Gl().Error();
  Orvik::Skeleton& skeleton = *mMan->mCurAnimated->mSkeleton;
  ASSERT_GT(mMan->mHat01Bone, 0);
  ASSERT_GT(mMan->mHat02Bone, 0);
  Orvik::Bone& crown = *skeleton.mBones[static_cast<std::size_t>(mMan->mHat01Bone)];
  Orvik::Bone& brim = *skeleton.mBones[static_cast<std::size_t>(mMan->mHat02Bone)];
  ASSERT_EQ(crown.mSprite->mFrames.size(), 3u);
  ASSERT_EQ(brim.mSprite->mFrames.size(), 3u);
  const auto light = [](const std::vector<uint8_t>& block) {
    long sum = 0;
    for (std::size_t k = 0; k + 3 < block.size(); k += 4) sum += block[k] + block[k + 1] + block[k + 2];
    return sum;
  };
  mMan->mNewlyActive = 0;
  const long worn = light(AroundBone(mMan->mHat01Bone, 10));
  EXPECT_EQ(crown.mFrame, 0.0f);
  mMan->mNewlyActive = 1;
  const long fresh = light(AroundBone(mMan->mHat01Bone, 10));
  EXPECT_EQ(crown.mFrame, 2.0f);
  EXPECT_EQ(brim.mFrame, 1.0f);
  EXPECT_GT(fresh, worn + worn / 10);
}

// A bed emptied while he bends over it (a thief) gives nothing.
TEST_F(Gardener, ABedEmptiedUnderThePickGivesNothing) {
  UntilPicking();
  PickedBed().SetType(Plant::kNone);
  ASSERT_GE(RunUntil([&] { return !Picking(); }, 10.0f), 0.0f);
  EXPECT_EQ(mMan->mCarriedGood, 0);
  RunUntil([] { return false; }, 10.0f);
  EXPECT_FALSE(mStore->mCells.HasItem(kCarrot)) << "no crop made out of nothing";
}

// Both beds grow and a seed order waits: arriving busy at his stand cell
// he sows nothing, the order stays and he is free.
TEST_F(Gardener, ASeedOrderWaitsWhileBothBedsGrow) {
  ASSERT_TRUE(RunUntil([&] { return !mMan->mNewlyActive && !mMan->IsBusy(); }, 20.0f) >= 0.0f);
  mGarden->Bed(0).SetType(85);
  mGarden->Bed(1).SetType(86);
  ASSERT_TRUE(mGarden->AddOrder(kCarrot));
  TargetCell stand;
  ASSERT_TRUE(mGarden->GetTargetCell(&stand, 0));
  mMan->SetIJ(stand.i + 1, stand.j);
  ASSERT_TRUE(mMan->GoTo(stand, 0));
  mMan->mWorking = 1;
  mMan->mBusy = 1;
  ASSERT_GE(RunUntil([&] { return mMan->mPath.empty(); }, 10.0f), 0.0f);
  EXPECT_EQ(mGarden->mOrders.size(), 1u) << "the order is kept";
  EXPECT_EQ(mMan->mBusy, 0);
  EXPECT_EQ(mMan->mWorkState, PersRunGardener::kNone);
  EXPECT_EQ(mMan->CurrentAnimation(), "stand");
}

// Sent to sow, he sows even where a crop is ripe.
TEST_F(Gardener, ASowingTripSowsAtARipeGarden) {
  UntilPicking();
  // Caught as he bends to pick: the crop is ripe; he is sent to sow instead.
  uint8_t portions = 0;
  ASSERT_EQ(mGarden->GetRipeCrop(portions), kCarrot);
  Plant& other = mGarden->Bed(1 - static_cast<int>(mGarden->mCurrentBed));
  ASSERT_EQ(other.Kind(), Plant::kNone);
  mMan->mWorkState = PersRunGardener::kNone;
  mMan->mUseEndAnimation = 0;
  mMan->SetAnimation("stand", Pers::kKeepDirection);
  ASSERT_TRUE(mGarden->AddOrder(85));
  TargetCell bed;
  ASSERT_TRUE(mGarden->GetTargetCell(&bed, 1));
  mMan->SetIJ(bed.i + 1, bed.j);
  ASSERT_TRUE(mMan->GoTo(bed, 1));
  EXPECT_EQ(mMan->mSowTrip, 1);
  mMan->mWorking = 1;
  ASSERT_GE(RunUntil([&] { return mMan->mPath.empty(); }, 10.0f), 0.0f);
  EXPECT_EQ(mMan->CurrentAnimation(), "drip");
  EXPECT_EQ(mMan->mWorkState, PersRunGardener::kSowing);
  EXPECT_EQ(mMan->mSowTrip, 0);
  EXPECT_EQ(other.Kind(), 85);
  EXPECT_TRUE(mGarden->mOrders.empty());
  EXPECT_EQ(mGarden->GetRipeCrop(portions), kCarrot) << "the ripe crop is left";
}

// Without a storehouse he stands where he is.
TEST_F(Gardener, WithoutAStorehouseHeStands) {
  UntilPicking();
  auto& entities = mLevel->mEntityManager->mEntities;
  auto node = entities.extract(TE_STOREHOUSE);
  ASSERT_FALSE(node.empty());
  mMan->SetFrameIndexDream(PersRunGardener::kFullDream);
  RunUntil([] { return false; }, 5.0f);
  EXPECT_EQ(mMan->mCarriedGood, kCarrot);
  entities.insert(std::move(node));
}

// However long a frame's step, the key frames of his work take effect: a
// step that passes the sowing or the drawing frame and ends the animation
// at once still sows the seed and fills the bucket, and the crop grows
// into the storehouse.
class GardenerStep : public Gardener, public testing::WithParamInterface<float> {};

TEST_P(GardenerStep, TheSeedIsSownWateredAndHarvested) {
  const float step = GetParam();
  ASSERT_TRUE(mGarden->OnPanelElement("GARDEN_TASK1"));
  float t = 0.0f;
  for (; t < 120.0f && !mStore->mCells.HasItem(kCarrot); t += step) mLevel->Update(step);
  EXPECT_TRUE(mStore->mCells.HasItem(kCarrot))
      << "bed " << int(mGarden->Bed(0).Kind()) << "/" << int(mGarden->Bed(0).mSown) << "/"
      << int(mGarden->Bed(0).mPortions) << ", work " << int(mMan->mWorkState);
}

INSTANTIATE_TEST_SUITE_P(Steps, GardenerStep, testing::Values(1.0f / 60.0f, 1.0f / 12.0f, 1.0f / 4.0f),
                         [](const testing::TestParamInfo<float>& info) {
                           return "OneIn" + std::to_string(static_cast<int>(std::lround(1.0f / info.param)));
                         });

// A bucket that finds no crop to water (a thief emptied the bed while he
// drew it or carried it) comes back as its price, with nothing in his hand.
TEST_F(Gardener, ABucketWithNothingToPourOnComesBackAsItsPrice) {
  struct Case {
    const char* when;
    std::function<bool(const PersRunGardener&)> at;
  };
  const Case cases[] = {
      {"while he draws it", [](const PersRunGardener& m) { return m.mWorkState == PersRunGardener::kTakingWater; }},
      {"on his way back", [](const PersRunGardener& m) { return m.mCarriedGood == 126 && !m.mPath.empty(); }},
  };
  const uint16_t price = mCosts->GetTaskCost(126 - TableCost::kFirstTaskGood);
  ASSERT_GT(price, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    mLevel.reset();
    SetUp();
    ASSERT_TRUE(mGarden->OnPanelElement("GARDEN_TASK1"));
    ASSERT_GE(RunUntil([&] { return c.at(*mMan); }, 60.0f), 0.0f);
    Plant& bed = mGarden->Bed(0).Kind() != Plant::kNone ? mGarden->Bed(0) : mGarden->Bed(1);
    ASSERT_TRUE(mGarden->Steal(0, bed.mCol, bed.mRow));
    const int32_t money = mLevel->mTaskInfo->mMoney;
    ASSERT_GE(RunUntil([&] { return mMan->mCarriedGood == 0 && !mMan->IsBusy(); }, 30.0f), 0.0f);
    EXPECT_EQ(mLevel->mTaskInfo->mMoney, money + price);
    EXPECT_EQ(mGarden->Bed(0).mPortions + mGarden->Bed(1).mPortions, 0) << "no water went anywhere";
  }
}

// Sent away with a bucket he has not poured yet (drawing it, or carrying
// it to the garden), the gardener leaves its price behind and the well free;
// once he pours, the water is the bed's and nothing comes back.
TEST_F(Gardener, FiredBeforePouringHisBucketComesBackAsItsPrice) {
  struct Case {
    const char* when;
    std::function<bool(const PersRunGardener&)> at;
    bool refunded;
  };
  const Case cases[] = {
      {"while he draws it", [](const PersRunGardener& m) { return m.mWorkState == PersRunGardener::kTakingWater; },
       true},
      {"on his way back", [](const PersRunGardener& m) { return m.mCarriedGood == 126 && !m.mPath.empty(); }, true},
      {"while he pours", [](const PersRunGardener& m) { return m.mWorkState == PersRunGardener::kWatering; }, false},
  };
  const uint16_t bucket = mCosts->GetTaskCost(126 - TableCost::kFirstTaskGood);
  ASSERT_GT(bucket, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    mLevel.reset();
    SetUp();
    ASSERT_TRUE(mGarden->OnPanelElement("GARDEN_TASK1"));
    ASSERT_GE(RunUntil([&] { return c.at(*mMan); }, 60.0f), 0.0f);
    auto* well = dynamic_cast<EntityWaterwell*>(mLevel->mEntityManager->GetByKind(TE_WATERWELL));
    ASSERT_NE(well, nullptr);
    const int32_t money = mLevel->mTaskInfo->mMoney;
    const uint16_t half = static_cast<uint16_t>(mMan->mCost.GetValue(0) >> 1);
    // Fired: the sale's bar is full on the next frame.
    ASSERT_TRUE(mGarden->OnPanelElement("CHAR_SALE"));
    mGarden->mSaleProgress = 1.0f;
    mLevel->Update(kStep);
    ASSERT_FALSE(mMan->mIsActive);
    EXPECT_EQ(mLevel->mTaskInfo->mMoney, money + half + (c.refunded ? bucket : 0));
    EXPECT_EQ(well->mBusy, 0) << "the well is free for the next gardener";
  }
}

// A bed a level was saved with half-sown (its seed in, never sown) is sown
// once he is free, and grows into the storehouse.
TEST_F(Gardener, ABedSavedHalfSownIsSownOnceHeIsFree) {
  ASSERT_GE(RunUntil([&] { return !mMan->mNewlyActive && !mMan->IsBusy(); }, 20.0f), 0.0f);
  mGarden->Bed(0).SetType(kCarrot);
  ASSERT_EQ(mGarden->Bed(0).mSown, 0);
  mMan->mWorkState = PersRunGardener::kSowing;
  ASSERT_GE(RunUntil([&] { return mStore->mCells.HasItem(kCarrot); }, 120.0f), 0.0f)
      << "bed " << int(mGarden->Bed(0).Kind()) << "/" << int(mGarden->Bed(0).mSown);
}

// ---- the record ----

// Sent for water for the seeds ordered and saved on his way, the continued
// gardener draws it where he arrives, as he would have: he does not stand
// there while the garden sends him round again.
TEST_F(Gardener, AnErrandContinuedFromASaveIsDoneOnArrival) {
  ASSERT_GE(RunUntil([&] { return !mMan->mNewlyActive && !mMan->IsBusy(); }, 20.0f), 0.0f);
  ASSERT_TRUE(mGarden->OnPanelElement("GARDEN_TASK1"));
  ASSERT_GE(RunUntil([&] { return mMan->mWorking == 1 && mMan->mPath.size() > 2; }, 20.0f), 0.0f);
  Orvik::BinaryWriter saved;
  mLevel->mSaveLoadManager->SaveAll(saved);

  mLevel.reset();
  SetUp();
  Orvik::BinaryReader reader(saved.Bytes().data(), saved.Size());
  ASSERT_TRUE(mLevel->mSaveLoadManager->LoadAll(reader));
  ASSERT_TRUE(reader.AtEnd());
  ASSERT_FALSE(mMan->mPath.empty()) << "still on his way";
  ASSERT_GE(RunUntil([&] { return mMan->mPath.empty(); }, 20.0f), 0.0f);
  EXPECT_EQ(mMan->mWorkState, PersRunGardener::kTakingWater) << "the seeds want water first";
  EXPECT_EQ(mMan->CurrentAnimation(), "getwater");
  EXPECT_EQ(Reports().Count(), 0u) << FirstReport();
}

TEST_F(Gardener, TheRecordIsTheWalkersThenTwentyOneBytes) {
  UntilPicking();
  for (int k = 0; k < 10; ++k) mLevel->Update(kStep);
  mMan->mNoTimer = 3.5f;
  const Bytes first = Record();
  Orvik::BinaryWriter walker;
  static_cast<PersRun*>(mMan)->PersRun::Save(walker);
  ASSERT_EQ(first.size(), walker.Bytes().size() + 21);
  const Bytes tail(first.end() - 21, first.end());
  EXPECT_EQ(tail[0], PersRunGardener::kPicking);
  Orvik::BinaryReader reader(first.data(), first.size());
  mMan->Load(reader);
  ASSERT_TRUE(reader.Ok() && reader.AtEnd());
  // A loaded player starts its animation again: only its play time moves.
  const Bytes second = Record();
  ASSERT_EQ(second.size(), first.size());
  EXPECT_EQ(Bytes(second.end() - 21, second.end()), tail);
  Orvik::BinaryReader again(second.data(), second.size());
  mMan->Load(again);
  ASSERT_TRUE(again.Ok() && again.AtEnd());
  EXPECT_EQ(Record(), second);
  EXPECT_EQ(mMan->mWorkState, PersRunGardener::kPicking);
  EXPECT_EQ(mMan->mTaskGood, kCarrot);
}

struct Damage {
  const char* name;
  std::function<void(PersRunGardener::Record&)> apply;
};

TEST_F(Gardener, EachDamagedValueIsAMismatchThatChangesNothing) {
  UntilPicking();
  const Entity* shop = mLevel->mEntityManager->GetByKind(TE_SHOP);
  ASSERT_NE(shop, nullptr);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<Damage> damages = {
      {"AnotherType", [](auto& r) { r.mRun.mBase.mType = 133; }},
      {"ABuildingsGood", [](auto& r) { r.mRun.mBase.mCarriedGood = 98; }},
      {"ABoysDream", [](auto& r) { r.mRun.mBase.mDreamFrame = 25; }},
      {"SpeedOfAnotherLevel", [](auto& r) { r.mRun.mBase.mSpeed = 3.5f; }},
      {"WorkStateFive", [](auto& r) { r.mWorkState = 5; }},
      {"PickFrameFour", [](auto& r) { r.mPickFrame = 4; }},
      {"PictureFive", [](auto& r) { r.mCropPicture = 5; }},
      {"PictureTwentyOne", [](auto& r) { r.mCropPicture = 21; }},
      {"PickingABucket", [](auto& r) { r.mTaskGood = 126; }},
      {"WaterPastFull", [](auto& r) { r.mWaterLevel = 7.5f; }},
      {"WaterNoNumber", [nan](auto& r) { r.mWaterLevel = nan; }},
      {"FlagTwo", [](auto& r) { r.mPlantDrawn = 2; }},
      {"SowTripTwo", [](auto& r) { r.mSowTrip = 2; }},
      {"ClockPastItsPeriod", [](auto& r) { r.mNoTimer = 11.5f; }},
      {"ErrandTwo", [](auto& r) { r.mWorking = 2; }},
      {"TargetTheShop", [shop](auto& r) { r.mRun.mBase.mTargetId = shop->mId; }},
  };
  const Bytes good = Record();
  for (const Damage& damage : damages) {
    PersRunGardener::Record record = mMan->MakeRecord();
    damage.apply(record);
    Orvik::BinaryWriter writer;
    record.ReadWrite(writer);
    const Bytes bad = writer.TakeBytes();
    Orvik::BinaryReader reader(bad.data(), bad.size());
    mMan->Load(reader);
    EXPECT_FALSE(reader.Ok()) << damage.name;
    EXPECT_EQ(Record(), good) << damage.name << " changed the gardener";
  }
}

}  // namespace
