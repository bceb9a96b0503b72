// Worker boys on a small level of their own: each kind's boy shows up at
// his door, fetches the input, takes it in, brings the product out and
// stores it; a full storehouse, a wrong good at the door, the speeds of
// his levels, and his record laid out, written back and refused when
// damaged.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
#include "engine/particle/ParticleManager.h"
#include "engine/render/SkeletonManager.h"
#include "game/entity/EntityBuilding.h"
#include "game/entity/EntityManager.h"
#include "game/entity/EntityStorehouse.h"
#include "game/game/FieldGrid.h"
#include "game/game/FrameSequences.h"
#include "game/game/Level.h"
#include "game/game/LevelFile.h"
#include "game/game/LevelTaskInfo.h"
#include "game/pers/PersAnimationManager.h"
#include "game/pers/PersManager.h"
#include "game/pers/PersRunBoy.h"
#include "game/records/TableCost.h"
#include "game/records/TypeEntity.h"
#include "tests/game/pers/PersWorld.h"
#include "tests/support/LevelWorld.h"

namespace {

using Bytes = std::vector<unsigned char>;
// The plot on the upper floor, its right end; its door is its left cell.
constexpr int kPlotLeft = 7;
constexpr int kPlotRight = 10;
constexpr uint16_t kHired = 69;

class BoyLevel : public testing::Test, protected TestSupport::LevelWorld {
 protected:
  // The small walking field with a built plot of the kind on the upper
  // floor, its boy hired.
  void Open(uint8_t kind) {
    LevelFile file = PersTests::File();
    for (int column = kPlotLeft; column <= kPlotRight; ++column)
      PersTests::Put(file.mObjects, column, PersTests::kUpper, kind);
    PersTests::Put(file.mObjects, kPlotRight, PersTests::kUpper - 1, kHired);
    Build(file);
    mLevel->mTaskInfo->mMoney = 3000;
    mHouse = dynamic_cast<EntityBuilding*>(mLevel->mEntityManager->GetByKind(kind));
    ASSERT_NE(mHouse, nullptr);
    mBoy = dynamic_cast<PersRunBoy*>(mHouse->mWorker);
    ASSERT_NE(mBoy, nullptr);
    mStore = mLevel->GetStorehouse();
    ASSERT_NE(mStore, nullptr);
  }
  // Steps until done holds, noting every animation played; the simulated
  // seconds it took, or -1.
  float RunUntil(const std::function<bool()>& done, float limit = 120.0f) {
    return LevelWorld::RunUntil(done, limit, [this](float) {
      const std::string name(mBoy->CurrentAnimation());
      if (name != mLast) {
        ++mStarts[name];
        mLast = name;
      }
    });
  }
  int Played(const std::string& name) const {
    const auto found = mStarts.find(name);
    return found == mStarts.end() ? 0 : found->second;
  }
  bool Shown() { return RunUntil([&] { return !mBoy->mNewlyActive && !mBoy->IsBusy(); }, 10.0f) >= 0.0f; }
  Bytes Record() {
    Orvik::BinaryWriter writer;
    mBoy->Save(writer);
    return writer.TakeBytes();
  }

  EntityBuilding* mHouse = nullptr;
  PersRunBoy* mBoy = nullptr;
  EntityStorehouse* mStore = nullptr;
  std::map<std::string, int> mStarts;
  std::string mLast;
};

struct BoyCase {
  const char* name;
  uint8_t kind;
  uint8_t input;
  const char* withInput;
  const char* withProduct;
};

class BoyKinds : public BoyLevel, public testing::WithParamInterface<BoyCase> {};

// Hired on his own door cell, he shows up there once without a "no way";
// an order then goes the whole way round.
TEST_P(BoyKinds, AnOrderGoesFromTheStorehouseInAndOutAndBack) {
  const BoyCase& c = GetParam();
  Open(c.kind);
  ASSERT_TRUE(Shown()) << "he showed up";
  EXPECT_EQ(Played("magic"), 1);
  EXPECT_NE(mBoy->GetFrameIndexDream(), PersRunBoy::kNoWayDream);
  EXPECT_EQ(mBoy->mCurAnimatedIndex, 1) << "his building's own set";

  const uint8_t product = GetBuildingFirstGood(c.kind);
  ASSERT_TRUE(mStore->mCells.PutItem(c.input));
  ASSERT_TRUE(mHouse->AddOrder(product));
  bool started = false;
  const float t = RunUntil([&] {
    started = started || mHouse->mProgress == 100.0f;
    return mStore->mCells.HasItem(product);
  });
  ASSERT_GE(t, 0.0f) << "the product was stored";
  EXPECT_TRUE(started) << "going in started the production";
  EXPECT_FALSE(mStore->mCells.HasItem(c.input)) << "the input was taken";
  EXPECT_TRUE(mHouse->mOrders.empty());
  EXPECT_GE(Played(c.withInput), 1) << "walking with the input";
  EXPECT_GE(Played("in_house1"), 1);
  EXPECT_GE(Played("out_house"), 1);
  EXPECT_GE(Played(c.withProduct), 1) << "walking with the product";
  EXPECT_EQ(Played("magic"), 1) << "he shows up once";
  EXPECT_EQ(mBoy->mCarriedGood, 0);
  EXPECT_EQ(mHouse->mWorkerInside, 0);
  EXPECT_EQ(Reports().Count(), 0u) << FirstReport();
}

INSTANTIATE_TEST_SUITE_P(Boys, BoyKinds,
                         testing::Values(BoyCase{"Mill", 26, 88, "run1", "run2"},
                                         BoyCase{"Juicer", 30, 84, "run1", "run1"},
                                         BoyCase{"Tomato", 34, 85, "run1", "run1"},
                                         BoyCase{"Bakery", 46, 110, "run1", "run1"},
                                         BoyCase{"Oil", 50, 87, "run1", "run1"},
                                         BoyCase{"Packer", 62, 86, "run1", "run1"}),
                         [](const auto& info) { return std::string(info.param.name); });

// With every cell taken he keeps the flour, thinks of the full storehouse,
// waits with "idle_p2", his grumble clock within its period; a freed cell
// takes it.
TEST_F(BoyLevel, AFullStorehouseKeepsTheProductUntilACellFrees) {
  Open(26);
  ASSERT_TRUE(Shown());
  ASSERT_TRUE(mStore->mCells.PutItem(88));
  ASSERT_TRUE(mHouse->AddOrder(98));
  ASSERT_GE(RunUntil([&] { return mBoy->mCarriedGood == 98; }), 0.0f) << "out with the flour";
  while (mStore->mCells.PutItem(84)) {
  }
  ASSERT_GE(RunUntil([&] { return mBoy->GetFrameIndexDream() == PersRunBoy::kFullDream; }), 0.0f);
  EXPECT_EQ(mBoy->mCarriedGood, 98) << "he keeps it";
  const float waited = RunUntil([] { return false; }, 25.0f);
  EXPECT_LT(waited, 0.0f);
  EXPECT_EQ(mBoy->mCarriedGood, 98);
  EXPECT_GE(Played("idle_p2"), 1);
  EXPECT_LE(mBoy->mNoTimer, PersRunBoy::kNoPeriod);
  ASSERT_TRUE(mStore->mCells.RemoveItem(84));
  ASSERT_GE(RunUntil([&] { return mStore->mCells.HasItem(98); }, 30.0f), 0.0f) << "stored once a cell freed";
  EXPECT_EQ(mBoy->mCarriedGood, 0);
  EXPECT_EQ(mBoy->GetFrameIndexDream(), -1);
}

// At his door with nothing or a wrong good he only stands, free again.
TEST_F(BoyLevel, AWrongGoodOrNoneAtTheDoorJustStands) {
  Open(30);
  ASSERT_TRUE(Shown());
  for (uint8_t good : {uint8_t{0}, uint8_t{85}}) {
    mBoy->mCarriedGood = good;
    TargetCell away{kPlotRight + 1, PersTests::kUpper, nullptr};
    mBoy->GoTo(away, 0);
    ASSERT_GE(RunUntil([&] { return mBoy->mPath.empty(); }, 10.0f), 0.0f);
    TargetCell door;
    ASSERT_TRUE(mHouse->GetTargetCell(&door, 0));
    ASSERT_TRUE(mBoy->GoTo(door, 0));
    mBoy->mBusy = 1;
    ASSERT_GE(RunUntil([&] { return mBoy->mPath.empty(); }, 10.0f), 0.0f);
    EXPECT_EQ(mBoy->CurrentAnimation(), good ? "stand1" : "stand") << int(good);
    EXPECT_EQ(mBoy->mBusy, 0);
    EXPECT_EQ(mHouse->mWorkerInside, 0);
    EXPECT_EQ(mHouse->mProgress, 0.0f);
  }
}

// Four cells along the floor take the run's cycles at his level's pace.
TEST_F(BoyLevel, EachLevelWalksFaster) {
  Open(30);
  ASSERT_TRUE(Shown());
  mBoy->mCost.mBoughtStep = 2;
  float times[3] = {};
  for (int level = 0; level < 3; ++level) {
    if (level > 0) {
      ASSERT_TRUE(mBoy->Upgrade());
    }
    EXPECT_FLOAT_EQ(mBoy->mSpeed, PersRunBoy::kSpeeds[level]);
    mBoy->SetIJ(11, PersTests::kLower);
    mBoy->mBusy = 1;
    ASSERT_TRUE(mBoy->GoTo(TargetCell{15, PersTests::kLower, nullptr}, 0));
    times[level] = RunUntil([&] { return mBoy->mPath.empty(); }, 20.0f);
    ASSERT_GT(times[level], 0.0f);
  }
  EXPECT_NEAR(times[0] / times[1], 4.2f / 3.0f, 0.1f);
  EXPECT_NEAR(times[0] / times[2], 6.0f / 3.0f, 0.15f);
}

// ---- the record ----

// Mid-errand: walking back with the flour. Written, read into the same
// boy, written again: the same bytes; the last four are his grumble clock.
TEST_F(BoyLevel, TheRecordIsTheWalkersThenTheGrumbleClock) {
  Open(26);
  ASSERT_TRUE(Shown());
  ASSERT_TRUE(mStore->mCells.PutItem(88));
  ASSERT_TRUE(mHouse->AddOrder(98));
  ASSERT_GE(RunUntil([&] { return mBoy->mCarriedGood == 98 && !mBoy->mPath.empty(); }), 0.0f);
  mBoy->mNoTimer = 4.25f;
  const Bytes first = Record();
  Orvik::BinaryWriter walker;
  static_cast<PersRun*>(mBoy)->PersRun::Save(walker);
  ASSERT_EQ(first.size(), walker.Bytes().size() + 4);
  float clock = 0.0f;
  std::memcpy(&clock, first.data() + first.size() - 4, 4);
  EXPECT_EQ(clock, 4.25f);
  Orvik::BinaryReader reader(first.data(), first.size());
  mBoy->Load(reader);
  ASSERT_TRUE(reader.Ok() && reader.AtEnd());
  // A loaded player starts its animation again: only its play time moves.
  const Bytes second = Record();
  Orvik::BinaryReader again(second.data(), second.size());
  mBoy->Load(again);
  ASSERT_TRUE(again.Ok() && again.AtEnd());
  EXPECT_EQ(Record(), second);
  EXPECT_EQ(mBoy->mCarriedGood, 98);
}

struct Damage {
  const char* name;
  std::function<void(PersRunBoy::Record&)> apply;
};

TEST_F(BoyLevel, EachDamagedValueIsAMismatchThatChangesNothing) {
  Open(26);
  ASSERT_TRUE(Shown());
  const Entity* shop = mLevel->mEntityManager->GetByKind(TE_SHOP);
  ASSERT_NE(shop, nullptr);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<Damage> damages = {
      {"AnotherType", [](auto& r) { r.mRun.mBase.mType = 132; }},
      {"AnotherKind", [](auto& r) { r.mRun.mBase.mKind = TE_JUICER; }},
      {"ThirdPlayer", [](auto& r) { r.mRun.mBase.mCurAnimatedIndex = 2; }},
      {"AGoodNotHis", [](auto& r) { r.mRun.mBase.mCarriedGood = 84; }},
      {"AFairysDream", [](auto& r) { r.mRun.mBase.mDreamFrame = 8; }},
      {"ABuyersDream", [](auto& r) { r.mRun.mBase.mDreamFrame = 0; }},
      {"SpeedOfAnotherLevel", [](auto& r) { r.mRun.mBase.mSpeed = 4.2f; }},
      {"ClockPastItsPeriod", [](auto& r) { r.mNoTimer = 10.6f; }},
      {"ClockBelowZero", [](auto& r) { r.mNoTimer = -0.5f; }},
      {"ClockNoNumber", [nan](auto& r) { r.mNoTimer = nan; }},
      {"TargetTheShop", [shop](auto& r) { r.mRun.mBase.mTargetId = shop->mId; }},
  };
  const Bytes good = Record();
  for (const Damage& damage : damages) {
    PersRunBoy::Record record = mBoy->MakeRecord();
    damage.apply(record);
    Orvik::BinaryWriter writer;
    record.ReadWrite(writer);
    const Bytes bad = writer.TakeBytes();
    Orvik::BinaryReader reader(bad.data(), bad.size());
    mBoy->Load(reader);
    EXPECT_FALSE(reader.Ok()) << damage.name;
    EXPECT_EQ(Record(), good) << damage.name << " changed the boy";
  }
  // The undamaged values fit: his building, the storehouse, none.
  for (int32_t id : {mHouse->mId, mStore->mId, -1}) {
    PersRunBoy::Record record = mBoy->MakeRecord();
    record.mRun.mBase.mTargetId = id;
    record.mRun.mBase.mDreamFrame = id == -1 ? 25 : 7;
    EXPECT_TRUE(mBoy->FitsRecord(record)) << id;
  }
}

}  // namespace
