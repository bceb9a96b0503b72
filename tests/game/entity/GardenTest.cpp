// A garden with the character double as its gardener, in a small level on
// a fixed step with errands done on arrival: seeds ordered, sown, watered
// from a well, grown, harvested into the storehouse; the thought bubbles
// when something is missing; the choice of a well; the stand cell; the
// order slots; the sale of the gardener; and the record.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/InputManager.h"
#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
#include "engine/particle/ParticleManager.h"
#include "engine/render/SkeletonManager.h"
#include "game/entity/EntityGarden.h"
#include "game/entity/EntityManager.h"
#include "game/entity/EntityRope.h"
#include "game/entity/EntityStorehouse.h"
#include "game/entity/EntityWaterwell.h"
#include "game/entity/Plant.h"
#include "game/game/FrameSequences.h"
#include "game/game/Level.h"
#include "game/game/LevelTaskInfo.h"
#include "game/pers/Pers.h"
#include "game/pers/PersAnimationManager.h"
#include "game/pers/PersManager.h"
#include "game/records/SaveLoadManager.h"
#include "game/records/TableCost.h"
#include "game/records/TypeEntity.h"
#include "tests/game/entity/FixtureLevel.h"
#include "tests/support/LevelWorld.h"

namespace {

// At 0.05 seconds a step, Run(1.0f) is 20 steps; the sale case takes its tolerance from this
// value.
constexpr float kStep = 0.05f;
constexpr int kFloor = 14;
constexpr int kGardenColumn = 5;  // bed 0 in column 4
// Put one row above the garden's second cell, it makes the level start with an active gardener;
// without it the worker exists but is inactive.
constexpr uint8_t kWorkerActive = 69;

// The fixture level with its press, garden and well taken away and a floor
// on row 14: the storehouse at its left end, a hired gardener's garden,
// and the wells the case asks for.
LevelFile GardenFile(const std::vector<std::pair<int, int>>& wells, bool hired = true, int32_t money = 2000) {
  // The rows are cleared before anything is placed. Row 14 held the press and row 18 the garden
  // and the well, and the storehouse and the garden put on row 14 below would be wiped if the loop
  // came after them.
  LevelFile file = FixtureLevel::File();
  file.mMoney = money;
  for (int column = 0; column < kFieldColumns; ++column) {
    FixtureLevel::Put(file.mGround, column, kFloor, 2);
    FixtureLevel::Put(file.mObjects, column, 14, 0);
    FixtureLevel::Put(file.mObjects, column, 18, 0);
  }
  // The fixture's own storehouse goes too, so GetStorehouse can find just the one placed on the
  // garden's floor, or none when a case clears that cell.
  FixtureLevel::Put(file.mObjects, 2, 10, 0);
  FixtureLevel::Put(file.mObjects, 1, kFloor, TE_STOREHOUSE);
  FixtureLevel::Put(file.mObjects, kGardenColumn - 1, kFloor, TE_GARDEN);
  FixtureLevel::Put(file.mObjects, kGardenColumn, kFloor, TE_GARDEN);
  if (hired) FixtureLevel::Put(file.mObjects, kGardenColumn, kFloor - 1, kWorkerActive);
  for (auto [column, row] : wells) FixtureLevel::Put(file.mObjects, column, row, TE_WATERWELL);
  return file;
}

// Builds a level, then keeps pointers to the garden, the storehouse and the wells for the case to
// use. They belong to the level of the latest Build here; a case that calls LevelWorld::Build
// directly has to look its objects up again. The cases take a RunUntil result below zero as the
// condition not having come.
class GardenWorld : public testing::Test, protected TestSupport::LevelWorld {
 protected:
  GardenWorld() : LevelWorld(Options{.step = kStep, .limit = 60.0f}) {}
  using LevelWorld::Run;

  // The gardener walks with his animations.
  void Build(const LevelFile& file, uint16_t number = 1) {
    // Cleared before the level is built again, because the search below reads mGarden->mForSale
    // and must not look at a garden of an earlier level.
    mGarden = nullptr;
    mWells.clear();
    LevelWorld::Build(file, number);
    EntityManager& manager = *mLevel->mEntityManager;
    // The bought garden, where a plot for sale comes first.
    const auto [gardens, end] = manager.mEntities.equal_range(TE_GARDEN);
    // A garden already found is replaced as long as it is for sale. With a plot for sale first and
    // a bought garden second the bought one is kept; if all are for sale, the last one stays.
    for (auto it = gardens; it != end; ++it)
      if (auto* garden = dynamic_cast<EntityGarden*>(it->second); garden && (!mGarden || mGarden->mForSale))
        mGarden = garden;
    // Not asserted below, since one case builds its level without a storehouse.
    mStore = mLevel->GetStorehouse();
    const auto [first, last] = manager.mEntities.equal_range(TE_WATERWELL);
    // The wells keep the order of the entity map's range; the case with two wells checks that
    // order before it relies on it.
    for (auto it = first; it != last; ++it) mWells.push_back(dynamic_cast<EntityWaterwell*>(it->second));
    // ASSERT macros return from the function they stand in, which is why Build returns void. The
    // second one is what lets Gardener() dereference the worker.
    ASSERT_NE(mGarden, nullptr);
    ASSERT_NE(mGarden->mWorker, nullptr);
  }
  // Works for a gardener not yet hired as well: the worker is there either way, and mIsActive
  // tells whether he is hired.
  Pers& Gardener() { return *mGarden->mWorker; }

  EntityGarden* mGarden = nullptr;
  EntityStorehouse* mStore = nullptr;
  std::vector<EntityWaterwell*> mWells;
};

// The seed is paid for at the click and leaves the order list once it is sown. No water is ordered
// here: a freshly built well already has orders, and two are left after the bed gets its bucket.
TEST_F(GardenWorld, CarrotSeedsAreSownWateredGrownAndHarvestedIntoTheStorehouse) {
  Build(GardenFile({{9, kFloor}}));
  EXPECT_EQ(Reports().Count(), 0u) << FirstReport();
  const int32_t money = Money();
  ASSERT_TRUE(mGarden->OnPanelElement("GARDEN_TASK1"));
  ASSERT_EQ(mGarden->mOrders.size(), 1u);
  EXPECT_EQ(Money(), money - EntityTask::GetPrice(Plant::kCarrot));
  Plant& bed = mGarden->Bed(0);
  ASSERT_GE(RunUntil([&] { return bed.mSown == Plant::kCarrot; }), 0.0f);
  EXPECT_TRUE(mGarden->mOrders.empty());
  ASSERT_GE(RunUntil([&] { return bed.mPortions > 0; }), 0.0f);
  EXPECT_EQ(bed.mPortions, 1) << "a one-portion bucket";
  EXPECT_EQ(mWells[0]->mOrders.size(), 2u);
  EXPECT_EQ(mWells[0]->mBusy, 0);
  // The stored crop, the emptied bed and the gardener's empty hands are checked together, so a
  // crop that was copied on the way instead of moved would show.
  ASSERT_GE(RunUntil([&] { return Stored(Plant::kCarrot) == 1; }), 0.0f);
  EXPECT_EQ(bed.Kind(), Plant::kNone) << "one portion, one harvest";
  EXPECT_EQ(Gardener().mCarriedGood, 0);
}

TEST_F(GardenWorld, WithoutWaterOrderedTheGardenerWaitsForWater) {
  Build(GardenFile({{9, kFloor}}));
  // A fresh well has orders, so they are removed to leave the sown bed without water.
  mWells[0]->mOrders.clear();
  mGarden->OnPanelElement("GARDEN_TASK1");
  ASSERT_GE(RunUntil([&] { return mGarden->Bed(0).mSown != 0; }), 0.0f);
  Run(1.0f);
  EXPECT_EQ(Gardener().GetFrameIndexDream(), EntityGarden::kDreamWater);
  // The order is added while the gardener is already waiting: he has to take up the watering again
  // without a new click on the garden.
  mWells[0]->AddOrder(EntityWaterwell::kWater1);
  EXPECT_GE(RunUntil([&] { return mGarden->Bed(0).mPortions > 0; }), 0.0f);
}

// This well still has its orders, so the bubble must be the one for no way and not the one for no
// water.
TEST_F(GardenWorld, AWellNoOneCanReachLeavesTheGardenerWithNoWay) {
  // Row 12 has no floor: the well stands alone.
  Build(GardenFile({{12, 12}}));
  mGarden->OnPanelElement("GARDEN_TASK1");
  ASSERT_GE(RunUntil([&] { return mGarden->Bed(0).mSown != 0; }), 0.0f);
  Run(1.0f);
  EXPECT_EQ(Gardener().GetFrameIndexDream(), EntityGarden::kDreamNoWay);
  EXPECT_EQ(mGarden->Bed(0).mPortions, 0);
}

// FindWell has three outcomes. A reachable well with orders is returned as the entity; if the
// wells with orders are all out of reach, the call still succeeds, with a null entity and the cell
// of such a well; if no well has orders, it returns false.
TEST_F(GardenWorld, OfTwoWellsTheReachableOneIsChosenThoughExaminedSecond) {
  Build(GardenFile({{12, 12}, {12, kFloor}}));
  ASSERT_EQ(mWells.size(), 2u);
  ASSERT_EQ(mWells[0]->mRow, 12) << "the level is read row by row";
  TargetCell target;
  ASSERT_TRUE(mGarden->FindWell(kGardenColumn - 1, kFloor, target));
  EXPECT_EQ(target.entity, mWells[1]);
  mWells[1]->mOrders.clear();
  // The target still holds the first answer, so the null entity shows that the search overwrote
  // it.
  ASSERT_TRUE(mGarden->FindWell(kGardenColumn - 1, kFloor, target));
  EXPECT_EQ(target.entity, nullptr);
  EXPECT_EQ(target.i, 12);
  EXPECT_EQ(target.j, 12) << "the last unreachable well";
  mWells[0]->mOrders.clear();
  EXPECT_FALSE(mGarden->FindWell(kGardenColumn - 1, kFloor, target));
}

TEST_F(GardenWorld, AFullStorehouseKeepsTheCropWithTheGardener) {
  Build(GardenFile({{9, kFloor}}));
  // PutItem returns false when nothing more fits, which ends the loop with the storehouse full.
  while (mStore->mCells.PutItem(Plant::kTomato)) {
  }
  // The crop is put straight into his hands, which saves growing one; the case is about delivery
  // alone.
  Gardener().mCarriedGood = Plant::kCarrot;
  Run(1.0f);
  EXPECT_EQ(Gardener().GetFrameIndexDream(), EntityGarden::kDreamFull);
  EXPECT_EQ(Gardener().mCarriedGood, Plant::kCarrot);
}

// No step runs between the clicks, so the gardener cannot take the first carrot order away. It
// still fills the one slot when the second click comes, and that click adds nothing.
TEST_F(GardenWorld, LevelZeroOffersOneSlotAndTheFirstSeedOnly) {
  Build(GardenFile({{9, kFloor}}));
  EXPECT_EQ(mGarden->mCapacity, 1);
  mGarden->OnPanelElement("GARDEN_TASK2");
  EXPECT_TRUE(mGarden->mOrders.empty());
  mGarden->OnPanelElement("GARDEN_TASK1");
  mGarden->OnPanelElement("GARDEN_TASK1");
  EXPECT_EQ(mGarden->mOrders.size(), 1u);
}

TEST_F(GardenWorld, TheGardenerIsSoldInAboutThreeSecondsForHalfItsPriceAndTheSaleCanBeCancelled) {
  Build(GardenFile({{9, kFloor}}));
  // Read before the first sale begins, so the sum checked at the end also shows that the cancelled
  // sale paid nothing.
  const int32_t money = Money();
  const uint16_t price = Gardener().mCost.GetValue(0);
  ASSERT_TRUE(mGarden->OnPanelElement("CHAR_SALE"));
  Run(1.0f);
  mGarden->OnPanelElement("CHAR_CANCEL_CHARACTER");
  // Five seconds is longer than a whole sale, so a sale that was still running would have finished
  // by now.
  Run(5.0f);
  EXPECT_TRUE(Gardener().mIsActive);
  mGarden->OnPanelElement("CHAR_SALE");
  const float t = RunUntil([&] { return !Gardener().mIsActive; });
  // The full time is expected again after the cancel: had the first second of progress been kept,
  // the sale would end about one second early, far outside the tolerance of 0.1 seconds.
  EXPECT_NEAR(t, 1.0f / EntityGarden::kSaleRate, 2 * kStep);
  // The half is a whole-number division, so an odd price loses its fraction: 301 would give 150.
  EXPECT_EQ(Money(), money + price / 2);
  EXPECT_EQ(mGarden->mNoGardener, 1);
  // A progress of -1 means that no sale is running.
  EXPECT_EQ(mGarden->mSaleProgress, -1.0f);
}

// Hiring takes effect within the click itself, so no step is run before the checks; the full price
// is taken, where a sale gives back half.
TEST_F(GardenWorld, AGardenerIsHiredOnlyWhereAStorehouseIs) {
  Build(GardenFile({{9, kFloor}}, false));
  EXPECT_FALSE(Gardener().mIsActive);
  const int32_t money = Money();
  ASSERT_TRUE(mGarden->OnPanelElement("CHAR_BUY"));
  EXPECT_TRUE(Gardener().mIsActive);
  EXPECT_EQ(Money(), money - Gardener().mCost.GetValue(0));
  EXPECT_EQ(mGarden->mNoGardener, 0);
}

TEST_F(GardenWorld, AClickOnTheWellSelectsTheWellAndNotTheHiredGardener) {
  Build(GardenFile({{9, kFloor}}));
  Orvik::InputManager input;
  const Orvik::Rect& rect = mWells[0]->mRect;
  input.mMouseX = (rect.left + rect.right) / 2;
  input.mMouseY = (rect.top + rect.bottom) / 2;
  // Down now and up before makes this a new press, not a button being held.
  input.mLeftButton = 1;
  input.mPrevLeftButton = 0;
  mLevel->Update(kStep);
  EXPECT_EQ(mLevel->mSelected, mWells[0]);
  EXPECT_EQ(mGarden->mClicked, -1);
}

// The refused click returns false and must leave both the money and the inactive gardener as they
// were.
TEST_F(GardenWorld, WithoutAStorehouseHiringPaysNothing) {
  LevelFile file = GardenFile({{9, kFloor}}, false);
  FixtureLevel::Put(file.mObjects, 1, kFloor, 0);
  Build(file);
  const int32_t money = Money();
  EXPECT_FALSE(mGarden->OnPanelElement("CHAR_BUY"));
  EXPECT_FALSE(Gardener().mIsActive);
  EXPECT_EQ(Money(), money);
}

// ---- the stand cell ----

struct Stand {
  const char* name;
  int32_t column;
  // 0 puts the door on the right, 1 on the left; 255 sets no side and leaves the choice to the
  // column.
  uint8_t doorSide;
  int32_t expected;
};

class StandCell : public testing::TestWithParam<Stand> {};

TEST_P(StandCell, LiesBesideTheGardenByDoorSideOrColumn) {
  // Declared before the garden, so it is destroyed after it.
  SaveLoadManager registry;
  EntityGarden garden;
  garden.mCol = GetParam().column;
  garden.mRow = 10;
  garden.mDoorSide = GetParam().doorSide;
  TargetCell target;
  ASSERT_TRUE(garden.GetTargetCell(&target, 0));
  EXPECT_EQ(target.i, GetParam().expected);
  EXPECT_EQ(target.j, 10);
  EXPECT_EQ(target.entity, &garden);
}

// The right side is the column plus 1 (10 gives 11), the left side the column minus 2 (3 gives 1),
// as the garden also covers the cell left of its own column. With no door side, column 7 still
// goes right to 8, while column 8 goes left to 6.
const Stand kStands[] = {
    {"RightDoor", 10, 0, 11},        {"LeftDoor", 3, 1, 1},
    {"NoSideLeftHalf", 7, 255, 8},   {"NoSideColumnEight", 8, 255, 6},
};

INSTANTIATE_TEST_SUITE_P(Gardens, StandCell, testing::ValuesIn(kStands),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- record ----

std::vector<uint8_t> Record(EntityGarden& garden) {
  Orvik::BinaryWriter writer;
  garden.Save(writer);
  return writer.Bytes();
}

TEST_F(GardenWorld, TheRecordHoldsBothBedsAndReadsBackByteForByte) {
  Build(GardenFile({{9, kFloor}}));
  mGarden->OnPanelElement("GARDEN_TASK1");
  ASSERT_GE(RunUntil([&] { return mGarden->Bed(0).mPortions > 0; }), 0.0f);
  Run(1.0f);
  const std::vector<uint8_t> bytes = Record(*mGarden);
  // 11 bytes come before the timer, 16 more are the garden's own, and each of the two beds takes
  // 50: 127 in all. This holds with no order queued, as each order adds a byte; the seed has been
  // sown by now.
  ASSERT_EQ(bytes.size(), 11u + 16u + 2u * 50u);
  // The bed is emptied so that Load has something to restore; otherwise a Load that did nothing
  // would pass.
  mGarden->Bed(0).SetType(Plant::kNone);
  Orvik::BinaryReader reader(bytes.data(), bytes.size());
  mGarden->Load(reader);
  ASSERT_TRUE(reader.Ok());
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(Record(*mGarden), bytes);
}

// Offsets with one seed order: 6 the order, 12 timer, 16 for sale, 17 sale
// progress, 21 construction, 22 no gardener, 23 current bed.
struct Damage {
  const char* name;
  std::size_t offset;
  // Written over the record from the offset on, lowest byte first for values of several bytes.
  std::vector<uint8_t> bytes;
};

// GardenWorld is already a testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class DamagedGarden : public GardenWorld, public testing::WithParamInterface<Damage> {};

TEST_P(DamagedGarden, FailsTheReaderAndChangesNothing) {
  Build(GardenFile({{9, kFloor}}));
  // Pushed straight into the list, without paying, to give the record the one order that the
  // offsets count on.
  mGarden->mOrders.push_back(Plant::kCarrot);
  std::vector<uint8_t> bytes = Record(*mGarden);
  // With the order gone the garden differs from the record, so a Load that applied its first
  // fields before failing would be seen in the last comparison.
  mGarden->mOrders.clear();
  const Damage& c = GetParam();
  std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(c.offset));
  const std::vector<uint8_t> before = Record(*mGarden);
  Orvik::BinaryReader reader(bytes.data(), bytes.size());
  mGarden->Load(reader);
  EXPECT_FALSE(reader.Ok());
  EXPECT_EQ(Record(*mGarden), before);
}

// One field is spoiled per entry, the rest of the record being valid. As floats the sale bytes are
// -0.5, which lies between the idle -1 and the start at 0, and 2.0, which is past the end at 1.
// The bed index 3 is out of range for two beds.
const Damage kDamages[] = {
    {"JuiceOrdered", 6, {89}},
    {"ForSaleTwo", 16, {2}},
    {"SaleHalfNegative", 17, {0x00, 0x00, 0x00, 0xBF}},
    {"SaleAboveOne", 17, {0x00, 0x00, 0x00, 0x40}},
    {"ConstructionTwo", 21, {2}},
    {"NoGardenerTwo", 22, {2}},
    {"BedThree", 23, {3, 0, 0, 0}},
    {"UpgradeFive", 8, {5, 0}},
};

INSTANTIATE_TEST_SUITE_P(Records, DamagedGarden, testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// ---- the demo level ----

namespace {

LevelFile DemoLevel() {
  std::ifstream in(std::filesystem::path(MEDIA_DIR) / "lev09.lev", std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  LevelFile file;
  Orvik::BinaryReader reader(bytes.data(), bytes.size());
  // An EXPECT, since ASSERT cannot be used in a function that returns a value. A file that cannot
  // be opened gives no bytes and fails here.
  EXPECT_TRUE(file.Read(reader)) << "lev09.lev";
  return file;
}

std::vector<uint8_t> SaveLevel(Level& level) {
  Orvik::BinaryWriter writer;
  level.mSaveLoadManager->SaveAll(writer);
  return writer.Bytes();
}

TEST_F(GardenWorld, TheDemoLevelSavedMidCycleContinuesToTheSameBytes) {
  const LevelFile file = DemoLevel();
  Build(file, 9);
  EXPECT_EQ(Reports().Count(), 0u) << FirstReport();
  EXPECT_TRUE(Gardener().mIsActive) << "the bought garden's gardener is hired";
  auto* rope = dynamic_cast<EntityRope*>(mLevel->mEntityManager->GetByKind(TE_ROPE));
  ASSERT_NE(rope, nullptr);
  ASSERT_EQ(rope->mPoints.size(), 2u) << "the ledge's rope and the one down to the yard";
  ASSERT_EQ(mWells.size(), 1u);

  // The bed is set by hand so that a known plant with two portions is growing, without waiting for
  // the gardener to sow and water it.
  Plant& tomato = mGarden->Bed(1);
  tomato.SetType(Plant::kTomato);
  tomato.mSown = Plant::kTomato;
  tomato.mPortions = 2;
  Run(4.0f);
  ASSERT_EQ(tomato.mState, Plant::kGrowing);
  // The well, and the rope after it, are set going shortly before the save, so that the stream
  // holds work half done and not just objects at rest.
  ASSERT_TRUE(mWells[0]->TakeOrder());
  rope->mCost.mBoughtStep = 1;
  rope->mClicked = 1;
  ASSERT_TRUE(rope->OnPanelElement("TABROPE_BUY"));
  ASSERT_TRUE(rope->OnPanelElement("ROPE_UPGRADE"));
  Run(0.5f);
  const std::vector<uint8_t> saved = SaveLevel(*mLevel);
  // Copied as a value, because the plant belongs to the level that the next build replaces.
  const auto growth = tomato.mProgress;

  // The base class's Build is called, so mGarden and mWells are not refreshed; from here on
  // objects are looked up in the new level.
  LevelWorld::Build(file, 9);
  Orvik::BinaryReader reader(saved.data(), saved.size());
  ASSERT_TRUE(mLevel->mSaveLoadManager->LoadAll(reader));
  EXPECT_TRUE(reader.AtEnd());
  // A loaded gardener starts his animation again: saved once more and
  // continued, the level gives the same bytes.
  const std::vector<uint8_t> second = SaveLevel(*mLevel);
  ASSERT_EQ(second.size(), saved.size());
  LevelWorld::Build(file, 9);
  Orvik::BinaryReader again(second.data(), second.size());
  ASSERT_TRUE(mLevel->mSaveLoadManager->LoadAll(again));
  EXPECT_EQ(SaveLevel(*mLevel), second);
  const auto [first, last] = mLevel->mEntityManager->mEntities.equal_range(TE_GARDEN);
  ASSERT_EQ(std::distance(first, last), 2);
  // The bought one, beside the plot for sale.
  EntityGarden* garden = nullptr;
  for (auto it = first; it != last; ++it)
    if (auto* bought = dynamic_cast<EntityGarden*>(it->second); bought && !bought->mForSale) garden = bought;
  ASSERT_NE(garden, nullptr);
  EXPECT_EQ(garden->Bed(1).Kind(), Plant::kTomato);
  // Compared with the growth at the first save, so the progress has to survive two loads in a row.
  EXPECT_EQ(garden->Bed(1).mProgress, growth);
}

}  // namespace
