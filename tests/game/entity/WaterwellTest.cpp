// The water well in the small fixture level on a fixed step: the free
// buckets a level starts with, the queue's capacity by level, the winding,
// the bucket a gardener takes, a theft, and the record.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
#include "engine/particle/ParticleManager.h"
#include "game/entity/EntityManager.h"
#include "game/entity/EntityWaterwell.h"
#include "game/game/FrameSequences.h"
#include "game/game/Level.h"
#include "game/game/LevelTaskInfo.h"
#include "game/records/TableCost.h"
#include "game/records/TypeEntity.h"
#include "tests/game/entity/FixtureLevel.h"
#include "tests/support/LevelWorld.h"

namespace {

// Twenty updates make a second, and timings measured by counting steps are exact only to this
// much.
constexpr float kStep = 0.05f;
constexpr int32_t kMoney = 1000;

// Builds a new level for each test, so queue, money and winding start from the same state and a
// test may change them freely.
class WellWorld : public testing::Test, protected TestSupport::LevelWorld {
 protected:
  WellWorld() : LevelWorld(Options{.step = kStep}) {
    // The money goes into the level file before Build, so later checks can compare against kMoney.
    LevelFile file = FixtureLevel::File();
    file.mMoney = kMoney;
    Build(file, 1, {.characters = false});
    // The cast gives null if the level has no such object or one of another class. The first test
    // asserts this, and the others rely on it.
    mWell = dynamic_cast<EntityWaterwell*>(mLevel->mEntityManager->GetByKind(TE_WATERWELL));
  }
  using LevelWorld::Run;

  // Saves the well into memory. Two equal records mean that nothing the record holds has changed,
  // which lets tests compare the state in one step.
  std::vector<uint8_t> Record() {
    Orvik::BinaryWriter writer;
    mWell->Save(writer);
    return writer.Bytes();
  }

  EntityWaterwell* mWell = nullptr;
};

TEST_F(WellWorld, ALevelStartsWithThreeFreeOnePortionBuckets) {
  ASSERT_NE(mWell, nullptr);
  EXPECT_EQ(mWell->mOrders.size(), 3u);
  for (uint8_t good : mWell->mOrders) EXPECT_EQ(good, EntityWaterwell::kWater1);
  EXPECT_EQ(Money(), kMoney);
  EXPECT_EQ(mWell->mCapacity, 3);
  EXPECT_EQ(Reports().Count(), 0u) << FirstReport();
}

TEST_F(WellWorld, AFourthBucketWaitsForEachUpgrade) {
  // Two bought steps allow two upgrades from level 0, so the third press at the end must be
  // refused.
  mWell->mCost.mBoughtStep = 2;
  // True means that the well handled the button, not that a bucket was added: the queue is already
  // full here and stays at three.
  EXPECT_TRUE(mWell->OnPanelElement("WAT_TASK1"));
  EXPECT_EQ(mWell->mOrders.size(), 3u) << "three slots at level 0";
  EXPECT_TRUE(mWell->OnPanelElement("WAT_TASK2"));
  EXPECT_EQ(mWell->mOrders.size(), 3u) << "two-portion buckets need level 1";
  const int32_t before = Money();
  mWell->OnPanelElement("WAT_UPGRADE");
  EXPECT_EQ(mWell->mUpgrade, 1);
  EXPECT_EQ(mWell->mCapacity, 4);
  EXPECT_EQ(Money(), before - mWell->mCost.GetValue(0)) << "priced at the level it leaves";
  // Goods are numbered in a row by portions, so the two-portion bucket is kWater1 + 1. The same
  // button was refused at level 0 and works from level 1.
  mWell->OnPanelElement("WAT_TASK2");
  ASSERT_EQ(mWell->mOrders.size(), 4u);
  EXPECT_EQ(mWell->mOrders[3], EntityWaterwell::kWater1 + 1);
  mWell->OnPanelElement("WAT_TASK1");
  EXPECT_EQ(mWell->mOrders.size(), 4u);
  mWell->OnPanelElement("WAT_UPGRADE");
  EXPECT_EQ(mWell->mCapacity, 5);
  mWell->OnPanelElement("WAT_TASK3");
  EXPECT_EQ(mWell->mOrders.size(), 5u);
  // Read after the last accepted order, so only the refused upgrade could still change it.
  const int32_t top = Money();
  mWell->OnPanelElement("WAT_UPGRADE");
  EXPECT_EQ(mWell->mUpgrade, 2) << "the bought step bounds it";
  EXPECT_EQ(Money(), top);
}

TEST_F(WellWorld, TheFirstBucketIsUpAfterAboutTwoAndAHalfSecondsAndStays) {
  float t = 0.0f;
  // The time limit turns a winding that never reaches the top into a failed check instead of an
  // endless loop.
  while (mWell->mProgress < EntityWaterwell::kWound && t < 10.0f) {
    mLevel->Update(kStep);
    t += kStep;
  }
  // 17 / 7 is about 2.43 seconds, which falls between two steps: the 49th, at 2.45, is the first
  // one past it, hence a tolerance of one step.
  EXPECT_NEAR(t, 17.0f / 7.0f, kStep);
  // Another two seconds must leave exactly the same value: the winding is held at the top and does
  // not run on.
  Run(2.0f);
  EXPECT_EQ(mWell->mProgress, EntityWaterwell::kWound);
}

TEST_F(WellWorld, EmptyingTheQueueOrATheftLetsTheWindingDown) {
  Run(1.0f);
  // Each removal takes the front bucket, so index 0 serves all three times. Only the last one
  // empties the queue and resets the winding.
  mWell->RemoveOrder(0, true);
  EXPECT_GT(mWell->mProgress, 0.0f) << "two buckets still wait";
  mWell->RemoveOrder(0, true);
  mWell->RemoveOrder(0, true);
  EXPECT_EQ(mWell->mProgress, 0.0f);
  // With true as second argument a removal pays back the full price, even for the buckets the
  // level gave for free.
  EXPECT_EQ(Money(), kMoney + 3 * EntityTask::GetPrice(EntityWaterwell::kWater1));

  ASSERT_TRUE(mWell->AddOrder(EntityWaterwell::kWater1));
  Run(1.0f);
  EXPECT_FALSE(mWell->NothingToSteal(0, mWell->mCol, mWell->mRow));
  // Set by hand so that the theft has something to clear besides the queue and the winding.
  mWell->mBusy = 1;
  mWell->Steal(0, mWell->mCol, mWell->mRow);
  EXPECT_TRUE(mWell->mOrders.empty());
  EXPECT_EQ(mWell->mProgress, 0.0f);
  EXPECT_EQ(mWell->mBusy, 0);
  EXPECT_TRUE(mWell->NothingToSteal(0, mWell->mCol, mWell->mRow));
}

// PailIndex counts from zero by portions: 2 for the three-portion bucket, 0 for the single one.
// While the well is busy it follows mBucket, afterwards the front of the queue.
TEST_F(WellWorld, ThePailWhileBusyIsTheTakenBucketsNotTheNextOne) {
  mWell->mCost.mBoughtStep = 2;
  mWell->OnPanelElement("WAT_UPGRADE");
  mWell->OnPanelElement("WAT_UPGRADE");
  // Drops the free buckets directly, so the three-portion one stands first in the queue.
  mWell->mOrders.clear();
  ASSERT_TRUE(mWell->AddOrder(EntityWaterwell::kWater3));
  ASSERT_TRUE(mWell->AddOrder(EntityWaterwell::kWater1));
  EXPECT_EQ(mWell->PailIndex(), 2);
  Run(1.0f);
  const float wound = mWell->mProgress;
  // Taking removes the front order and keeps its size in mBucket. The winding stays until Release,
  // unlike when the last order is removed.
  ASSERT_TRUE(mWell->TakeOrder());
  EXPECT_EQ(mWell->mBusy, 1);
  EXPECT_EQ(mWell->mBucket, 2);
  EXPECT_EQ(mWell->PailIndex(), 2) << "the next bucket holds one portion";
  EXPECT_EQ(mWell->mProgress, wound) << "taking is no cancel";
  mWell->Release();
  EXPECT_EQ(mWell->PailIndex(), 0);
  EXPECT_EQ(mWell->mProgress, 0.0f);
}

TEST_F(WellWorld, TakingFromAnEmptyQueueIsRefusedAndChangesNothing) {
  mWell->mOrders.clear();
  // Comparing whole records covers queue, busy flag, bucket and winding together.
  const std::vector<uint8_t> before = Record();
  EXPECT_FALSE(mWell->TakeOrder());
  EXPECT_EQ(Record(), before);
}

// ---- record ----

TEST_F(WellWorld, TheRecordIsTheBaseAndTenBytesAndReadsBackByteForByte) {
  Run(1.0f);
  mWell->TakeOrder();
  const std::vector<uint8_t> bytes = Record();
  // Three starting buckets less the one taken leave two, at one byte each. The base fills the
  // other 11 bytes: 6 before the orders and 5 after them, which puts the busy flag at offset 13.
  ASSERT_EQ(bytes.size(), 11u + 2u + 10u);
  // The saved fields are overwritten first, so equal records at the end prove that Load restored
  // them.
  mWell->mOrders.clear();
  mWell->mBusy = 0;
  mWell->mProgress = 3.0f;
  Orvik::BinaryReader reader(bytes.data(), bytes.size());
  mWell->Load(reader);
  ASSERT_TRUE(reader.Ok());
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(Record(), bytes);
}

// Offsets with two buckets queued: 6 and 7 the orders, 13 busy, 14 bucket,
// 15 winding.
struct Damage {
  const char* name;
  // Where the bytes are written. When there are none, it is the length the record is cut to.
  std::size_t offset;
  std::vector<uint8_t> bytes;
};

class DamagedWell : public WellWorld, public testing::WithParamInterface<Damage> {};

TEST_P(DamagedWell, FailsTheReaderAndChangesNothing) {
  // Leaves two of the three starting buckets, which the offsets in the table depend on.
  mWell->RemoveOrder(0, false);
  std::vector<uint8_t> bytes = Record();
  ASSERT_EQ(bytes.size(), 23u);
  const Damage& c = GetParam();
  if (c.bytes.empty())
    bytes.resize(c.offset);
  else
    std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(c.offset));
  // The queue in memory now differs from the one in the record, so a Load that took over the
  // orders before failing on a later field would show.
  mWell->mOrders.clear();
  const std::vector<uint8_t> before = Record();
  Orvik::BinaryReader reader(bytes.data(), bytes.size());
  mWell->Load(reader);
  EXPECT_FALSE(reader.Ok());
  EXPECT_EQ(Record(), before);
}

// The windings are little-endian floats: 00 00 90 41 is 18, 00 00 80 BF is -1 and 00 00 C0 7F is a
// NaN. A NaN compares false with both limits, so a plain test for too low or too high would let it
// through. The cut at 20 bytes falls behind the winding, so the fields after it must be checked
// for as well.
const Damage kDamages[] = {
    {"SeedOrdered", 6, {84}},
    {"FourPortionBucket", 7, {129}},
    {"BusyTwo", 13, {2}},
    {"BucketThree", 14, {3}},
    {"WindingPastTheTop", 15, {0x00, 0x00, 0x90, 0x41}},  // 18
    {"WindingNegative", 15, {0x00, 0x00, 0x80, 0xBF}},
    {"WindingNotANumber", 15, {0x00, 0x00, 0xC0, 0x7F}},
    {"Truncated", 20, {}},
};

INSTANTIATE_TEST_SUITE_P(Records, DamagedWell, testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
