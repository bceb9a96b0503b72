// Production buildings driven as the game runs them: a juice press of the
// demo data in a small level, its worker hired, errands instant, on a fixed
// step. The cycle from an order to a stored juice, the money of orders,
// hiring and firing, the record, and what the kind tables answer.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
#include "engine/gui/GuiButton.h"
#include "engine/gui/GuiImage.h"
#include "engine/gui/GuiManager.h"
#include "engine/particle/ParticleManager.h"
#include "engine/platform/AudioDevice.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundManager.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/render/SkeletonManager.h"
#include "engine/render/TextureManager.h"
#include "game/entity/EntityBuilding.h"
#include "game/entity/EntityManager.h"
#include "game/entity/EntityStorehouse.h"
#include "game/entity/EntityTaskManager.h"
#include "game/game/AniMeshContainer.h"
#include "game/game/FieldGrid.h"
#include "game/game/Level.h"
#include "game/game/LevelFile.h"
#include "game/game/LevelTaskInfo.h"
#include "game/gui/GamePanel.h"
#include "engine/app/InputManager.h"
#include "game/pers/Pers.h"
#include "game/pers/PersAnimationManager.h"
#include "game/pers/PersFairy.h"
#include "game/pers/PersManager.h"
#include "game/records/SaveLoadManager.h"
#include "game/records/TableCost.h"
#include "game/records/TypeEntity.h"
#include "tests/game/entity/FixtureLevel.h"
#include "tests/support/LevelWorld.h"

namespace {

// Also the unit of the tolerances below: a moment watched for frame by frame is known no better
// than to one step.
constexpr float kStep = 0.07f;
constexpr uint8_t kCarrot = 84;
// The good, and also the first of the press's three order codes: kJuice + 1 and kJuice + 2 order
// larger batches, the last of them three juices from one carrot.
constexpr uint8_t kJuice = 89;

// The fixture level with its press at level 0 (or the level asked for),
// its worker hired, and the demo data loaded.
class BuildingWorld : public testing::Test, protected TestSupport::LevelWorld {
 protected:
  // The using below picks LevelWorld's Run: testing::Test has a member of that name too, and a
  // plain call would be ambiguous.
  BuildingWorld() : LevelWorld(Options{.step = kStep}) {}
  using LevelWorld::Run;

  // Lays the press out in the fixture's object grid, builds the level from it and looks up the
  // press and the storehouse. A test may call it again after resetting the level, and both
  // pointers are then fetched anew.
  void Build(uint16_t upgrade = 0, bool hired = true, int32_t money = 500, uint8_t kind = TE_JUICER) {
    LevelFile file = FixtureLevel::File();
    file.mMoney = money;
    // The cell's code is the kind plus its level: TE_JUICER + 2 is a press at level 2. All four
    // columns of the building carry the same code.
    for (int column = 4; column < 8; ++column) FixtureLevel::Put(file.mObjects, column, 14, kind + upgrade);
    // A floor under the press and the storehouse: the worker walks it.
    for (int column = 0; column < 9; ++column) FixtureLevel::Put(file.mGround, column, 14, 2);
    // Without this marker the worker still exists, as the last assertion requires, but is not
    // active until hired.
    if (hired) FixtureLevel::Put(file.mObjects, 7, 13, TE_WORKER_ACTIVE);
    // The storehouse on the press's floor, so that the worker has a way.
    FixtureLevel::Put(file.mObjects, 2, 10, 0);
    FixtureLevel::Put(file.mObjects, 1, 14, TE_STOREHOUSE);
    // Workers walk and fly with their animations; with them the shop's
    // seller plays too.
    LevelWorld::Build(file);
    // Looked up by the kind without the upgrade, so a press at level 2 is found by TE_JUICER as
    // well.
    mPress = dynamic_cast<EntityBuilding*>(mLevel->mEntityManager->GetByKind(kind));
    mStore = mLevel->GetStorehouse();
    ASSERT_NE(mPress, nullptr);
    ASSERT_NE(mStore, nullptr);
    ASSERT_NE(mPress->mWorker, nullptr);
  }

  // Neither pointer owns anything: both point into mLevel and end with it, which is why a test
  // that resets the level clears mPress first.
  EntityBuilding* mPress = nullptr;
  EntityStorehouse* mStore = nullptr;
};

TEST_F(BuildingWorld, TheDemoPressLoadsItsArtWithoutReports) {
  Build();
  // One entry for each upgrade, 0 to 2, all loaded at once whatever level the building has.
  ASSERT_EQ(mPress->mLevels.size(), 3u);
  for (const auto& level : mPress->mLevels) {
    // More than four entries, so that index 4 exists.
    EXPECT_GT(level->mArt->mEntities.size(), 4u) << "the press is mesh 4";
    EXPECT_EQ(level->mArt->mImages.size(), 2u);
    EXPECT_GE(level->mDoorMesh, 0);
    ASSERT_NE(level->mDoor, nullptr);
    ASSERT_EQ(level->mDoor->mFrames.size(), 5u);
    // The door opens from the house's own picture: a door from a picture of
    // its own broke the batch of every house drawn with its door open.
    EXPECT_EQ(level->mDoor->GetTexture(), level->mArt->mImages[0]);
    for (const Orvik::Rect& frame : level->mDoor->mFrames) {
      EXPECT_EQ(frame.right - frame.left, 44.0f);
      EXPECT_EQ(frame.bottom - frame.top, 82.0f);
    }
    // Equality is allowed: the index marks where the back meshes end, so it may stand one past the
    // last mesh.
    EXPECT_LE(level->mBackIndex, level->mArt->mEntities.size());
  }
  EXPECT_EQ(mPress->mProductCode, 2);
  EXPECT_EQ(mPress->mDoorSide, 0) << "column 7 faces right";
  EXPECT_EQ(mPress->mCapacity, 1);
  EXPECT_EQ(Reports().Count(), 0u) << FirstReport();
}

// A decision falls due after 0.3 s. Four steps make 4 * 0.07 = 0.28 and are too few; the fifth
// makes 0.35, and the decision sets the tick time back to zero.
TEST_F(BuildingWorld, TheFirstDecisionComesInTheFifthFrame) {
  Build();
  // Takes away the worker's entrance, which would otherwise come before its work.
  mPress->mWorker->mNewlyActive = 0;
  for (int frame = 1; frame <= 4; ++frame) {
    // The level is updated directly, one call a frame, so that the frames can be counted.
    mLevel->Update(kStep);
    EXPECT_GT(mPress->mTickTime, 0.0f) << "frame " << frame;
  }
  mLevel->Update(kStep);
  EXPECT_EQ(mPress->mTickTime, 0.0f);
}

// Follows one order through its states: queued and paid, carrot fetched, progress set to 100 and
// counted down, juice carried to the storehouse, press switched off.
TEST_F(BuildingWorld, AnOrderBecomesAStoredJuice) {
  Build();
  mStore->mCells.PutItem(kCarrot);
  // Time for the worker's entrance, and for the door to open, before there is an order.
  Run(1.0f);
  EXPECT_EQ(mPress->mDoor, EntityBuilding::kDoorOpen) << "the door opens for the first order";
  EXPECT_EQ(mPress->mWorker->mCarriedGood, 0) << "nothing is fetched without an order";
  ASSERT_TRUE(mPress->AddOrder(kJuice));
  // The order is paid when it is placed, not when it is done: 500 - 70 = 430.
  EXPECT_EQ(mLevel->mTaskInfo->mMoney, 430);
  // Five cells to the storehouse and back, at three run cycles a second.
  const float fetched = RunUntil([&] { return mPress->mProgress == 100.0f; });
  // RunUntil gives the seconds that passed, or a negative number when the condition did not come
  // about in time.
  ASSERT_GE(fetched, 0.0f);
  EXPECT_LT(fetched, 6.0f);
  // Counts the units still to follow the one in work: 0 for a single juice, 1 for an order of two.
  // Without a batch it is -1, as checked after the delivery.
  EXPECT_EQ(mPress->mBatchLeft, 0);
  EXPECT_TRUE(mPress->mOrders.empty());
  EXPECT_EQ(Stored(kCarrot), 0) << "the carrot left the storehouse";
  const float made = RunUntil([&] { return Stored(kJuice) == 1; });
  // 1 s ramp, 25 s of work, then the art's stop, the door and the walk.
  EXPECT_GT(made, 26.0f);
  // In all 31.5 s at most: 26 for ramp and work, 2.5 for the art's stop and the door, 3 for the
  // walk.
  EXPECT_LT(made, 26.0f + 2.5f + 3.0f);
  EXPECT_EQ(mPress->mBatchLeft, -1);
  Run(1.5f);
  EXPECT_EQ(mPress->mFade, 0.0f) << "switched off after the last unit";
}

// At level 2 a unit takes a quarter of the 25 s of level 0.
TEST_F(BuildingWorld, LevelTwoWorksSixAndAQuarterSeconds) {
  Build(2);
  mStore->mCells.PutItem(kCarrot);
  Run(1.0f);
  ASSERT_TRUE(mPress->AddOrder(kJuice));
  ASSERT_GE(RunUntil([&] { return mPress->mProgress == 100.0f; }), 0.0f);
  // Measured from progress 100 down to 0, so the ramp of 1 s counts too: 7.25 s in all. Either end
  // may be a step late, hence two steps of tolerance.
  const float worked = RunUntil([&] { return mPress->mProgress == 0.0f; });
  EXPECT_NEAR(worked, 1.0f + 6.25f, 2 * kStep);
}

// The input is taken once for a batch and not for each unit: with a single carrot in the
// storehouse, three juices still come out.
TEST_F(BuildingWorld, VariantTwoMakesThreeJuicesFromOneCarrot) {
  Build(1);
  mStore->mCells.PutItem(kCarrot);
  Run(1.0f);
  ASSERT_TRUE(mPress->AddOrder(kJuice + 2));
  ASSERT_GE(RunUntil([&] { return Stored(kJuice) == 3; }), 0.0f);
  EXPECT_EQ(Stored(kCarrot), 0);
  EXPECT_EQ(mPress->mBatchLeft, -1);
}

TEST_F(BuildingWorld, AFairyNeedsBothInputs) {
  // The roaster's fairy needs beans (114) and oil (95).
  // Below the fixture's money goal of 5000, which the well's free buckets
  // would otherwise complete at the start.
  Build(0, true, 4000, 38);
  // The kind decides the worker's class: the roaster has a fairy where the press has a boy. The
  // cast gives null for any other worker.
  auto* fairy = dynamic_cast<PersFairy*>(mPress->mWorker);
  ASSERT_NE(fairy, nullptr);
  // Only the first of the two inputs is there, so the order is accepted but cannot start.
  mStore->mCells.PutItem(114);
  ASSERT_TRUE(mPress->AddOrder(115));
  // The entrance first; then the building finds the oil missing.
  const float missed = RunUntil([&] { return fairy->GetFrameIndexDream() == 30; }, 10.0f);
  ASSERT_GE(missed, 0.0f) << "the roaster's missing input";
  EXPECT_GT(missed, 0.5f) << "not before the entrance's burst is over";
  Run(3.0f);
  // A missing input leaves the order in the queue and the input that is there in the storehouse;
  // nothing is carried half.
  EXPECT_EQ(mPress->mOrders.size(), 1u);
  EXPECT_EQ(fairy->mCarriedGood, 0);
  EXPECT_FALSE(fairy->mFlying) << "it waits at its door";
  mStore->mCells.PutItem(95);
  // The way to the storehouse and back: about 3 s each at 90 pixels a second.
  const float taken = RunUntil([&] { return mPress->mOrders.empty(); }, 20.0f);
  // The order leaves the queue when the goods are taken at the storehouse, well before the work
  // begins.
  ASSERT_GE(taken, 0.0f);
  EXPECT_GT(taken, 1.0f) << "it flies there first";
  // Both goods travel as one code, the first input's, with mTwoInputs telling that the second
  // comes along.
  EXPECT_EQ(fairy->mCarriedGood, 114);
  EXPECT_EQ(fairy->mTwoInputs, 1);
  // No dream is shown: -1 stands for none.
  EXPECT_EQ(fairy->GetFrameIndexDream(), -1);
  const float started = RunUntil([&] { return mPress->mProgress == 100.0f; }, 20.0f);
  ASSERT_GE(started, 0.0f) << "back through the door with both";
  // The hands are empty once the goods are handed over and the progress has started at 100.
  EXPECT_EQ(fairy->mCarriedGood, 0);
}

TEST_F(BuildingWorld, CancellingASecondOrderMidWorkLeavesTheBatch) {
  Build(1);
  mStore->mCells.PutItem(kCarrot);
  Run(1.0f);
  ASSERT_TRUE(mPress->AddOrder(kJuice + 1));
  // By now the first order has left the queue and lives on only in the batch, so the order added
  // next is number 0.
  ASSERT_GE(RunUntil([&] { return mPress->mFade == 1.0f; }), 0.0f);
  ASSERT_TRUE(mPress->AddOrder(kJuice));
  EXPECT_TRUE(mPress->RemoveOrder(0, true));
  // One more juice is still to come after the one in work; the cancelling has not touched it.
  EXPECT_EQ(mPress->mBatchLeft, 1);
  // 500 - 110 - 70 + 70 = 390: the running order stays paid, the waiting one gives its 70 back.
  EXPECT_EQ(mLevel->mTaskInfo->mMoney, 500 - 110) << "the cancelled order is refunded";
}

// The hire price is 150, so 75 come back. The further run shows that the finished firing does not
// pay again.
TEST_F(BuildingWorld, FiringRefundsHalfTheHirePriceOnce) {
  Build();
  // Zero starts a firing and -1 means none. Set directly, with no worker page shown, the bar fills
  // from 0 at 0.33 a second: 1 / 0.33 = 3.03 s.
  mPress->mFireProgress = 0.0f;
  const float fired = RunUntil([&] { return !mPress->mWorker->mIsActive; });
  EXPECT_NEAR(fired, 3.03f, kStep);
  EXPECT_EQ(mLevel->mTaskInfo->mMoney, 500 + 75);
  EXPECT_EQ(mPress->mFireProgress, -1.0f);
  Run(5.0f);
  EXPECT_EQ(mLevel->mTaskInfo->mMoney, 500 + 75);
}

// A way that cannot be found costs neither the order nor the carrot: the worker shows its dream
// and is sent again at a later decision.
TEST_F(BuildingWorld, NoPathDreamsAndRetries) {
  Build();
  // Walled in: the storehouse stands on a row no floor reaches.
  const int32_t row = mStore->mRow;
  mStore->mRow = 2;
  mStore->mCells.PutItem(kCarrot);
  // Clears the entrance, so that the worker is ready for the order at once.
  mPress->mWorker->mNewlyActive = 0;
  Run(1.0f);
  ASSERT_TRUE(mPress->AddOrder(kJuice));
  ASSERT_GE(RunUntil([&] { return mPress->mWorker->GetFrameIndexDream() == EntityBuilding::kNoPathDream; }), 0.0f);
  // The order must still be queued, or there would be nothing to retry once the storehouse is back
  // in its place.
  EXPECT_EQ(mPress->mOrders.size(), 1u);
  mStore->mRow = row;
  // Sent again at the next decision, he fetches the carrot.
  const float retried = RunUntil([&] { return mPress->mWorker->IsBusy(); });
  EXPECT_GE(retried, 0.0f);
  // One decision interval of 0.3 s and two steps of slack, 0.44 s in all.
  EXPECT_LE(retried, 0.3f + 2 * kStep);
  EXPECT_GE(RunUntil([&] { return mPress->mOrders.empty(); }, 10.0f), 0.0f);
}

// ---- tables ----

TEST(BuildingKinds, ElevenKindsWithTheirFiles) {
  // The codes are those of level 0, four apart; the names are those the building's files are
  // loaded by.
  const std::vector<std::pair<uint8_t, std::string>> names = {
      {26, "Mill"}, {30, "Juicer"}, {34, "TomatoB"}, {38, "Roaster"}, {42, "Confectionery"}, {46, "Bakery"},
      {50, "OilB"}, {54, "SandwichB"}, {58, "DoughB"}, {62, "Packing"}, {66, "FriedPotatoesB"}};
  for (const auto& [type, name] : names) {
    const EntityBuilding::Kind* kind = EntityBuilding::FindKind(type);
    ASSERT_NE(kind, nullptr) << name;
    EXPECT_EQ(kind->name, name);
  }
  // The hint name is a field of its own and may differ from the file name, here by the last
  // letter.
  EXPECT_EQ(EntityBuilding::FindKind(66)->hintName, std::string("FriedPotatoes"));
  // Only a kind's first code is found. 27 is a mill's cell code at level 1 and gives null, so a
  // caller has to take the level off first.
  EXPECT_EQ(EntityBuilding::FindKind(27), nullptr);
}

// One order at level 0 and two more for each level: 1, 3, 5.
TEST(BuildingKinds, CapacityFollowsTheUpgrade) {
  // Declared before the building, so that it is destroyed after it; the tests below keep the same
  // order.
  SaveLoadManager registry;
  EntityBuilding building;
  building.SetCurrentUpgrade(1);
  EXPECT_EQ(building.mCapacity, 3);
  building.SetCurrentUpgrade(2);
  EXPECT_EQ(building.mCapacity, 5);
}

TEST(BuildingKinds, ADoorSideOtherThanZeroOrOneHasNoDoorCell) {
  SaveLoadManager registry;
  EntityBuilding building;
  building.mCol = 9;
  building.mRow = 4;
  // Values no real cell has, so that a refused call which wrote to the cell all the same would
  // show.
  TargetCell cell{-7, -7, nullptr};
  building.mDoorSide = 7;
  EXPECT_FALSE(building.GetTargetCell(&cell, 0));
  EXPECT_EQ(cell.i, -7);
  building.mDoorSide = 1;
  EXPECT_TRUE(building.GetTargetCell(&cell, 0));
  // With door side 1 the cell lies three columns left of the building's own: 9 - 3 = 6.
  EXPECT_EQ(cell.i, 6);
  // The door side is valid here, so it is the second argument, 2, that is refused.
  EXPECT_FALSE(building.GetTargetCell(&cell, 2));
}

// ---- record ----

struct RecordCase {
  std::string name;
  std::size_t offset;  // into the building's own 47 bytes
  // Written over the good record at the offset. Left empty, the record is cut off at the offset
  // instead.
  std::vector<uint8_t> bytes;
};

// GoogleTest finds this by argument lookup and prints the case's name on a failure, where it would
// otherwise dump the struct's bytes.
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

// A press at level 0 without orders: the base record (11 bytes), then the
// building's state (38 bytes of fields, 9 of art state).
std::vector<uint8_t> PressRecord() {
  Orvik::BinaryWriter out;
  // The base record: 1 + 1 + 4 + 1 + 2 + 1 + 1 = 11 bytes.
  out.WriteU8(1);
  out.WriteU8(TE_JUICER);
  out.WriteI32(0);
  out.WriteU8(1);
  out.WriteU16(0);
  out.WriteU8(0);
  out.WriteU8(0);
  // The offsets of the cases below count from here: fade 0, fade rate 4, progress 8, for sale 12,
  // door 13, door rate 17, tick 21, up art 25, firing 26, work time 30, batch 34, up art time 38,
  // art time 42, looping 46. A field put in or widened moves all that follow, and the cases with
  // them.
  out.WriteF32(1.0f);    // fade
  out.WriteF32(0.0f);    // fade rate
  out.WriteF32(42.5f);   // progress
  out.WriteU8(0);        // for sale
  out.WriteF32(4.0f);    // door
  out.WriteF32(8.0f);    // door rate
  out.WriteF32(0.1f);    // tick
  out.WriteU8(0);        // up art playing
  out.WriteF32(-1.0f);   // firing
  out.WriteF32(3.5f);    // work time
  out.WriteI32(1);       // batch
  out.WriteF32(1200.0f); // up art time
  out.WriteF32(0.25f);   // art time
  out.WriteU8(1);        // looping
  return out.Bytes();
}

class BuildingRecord : public testing::TestWithParam<RecordCase> {};

// A press outside any level, with just its type, door side and prices set. Both callers make a
// SaveLoadManager and a TableCost before they call it.
std::unique_ptr<EntityBuilding> MakePress() {
  auto press = std::make_unique<EntityBuilding>();
  press->SetType(TE_JUICER);
  press->mDoorSide = 0;
  press->TakeCost(TE_JUICER);
  return press;
}

TEST(BuildingRecordFormat, IsFiftyEightBytesWrittenBackByteForByte) {
  TestSupport::DrawableWorld world;
  // Loading by name reads the press's script and art, so the media folder has to be searchable
  // first.
  world.mFiles.AddSearchPath(std::filesystem::path(MEDIA_DIR).string());
  SaveLoadManager registry;
  TableCost costs;
  const std::vector<uint8_t> record = PressRecord();
  ASSERT_EQ(record.size(), 58u);
  auto press = MakePress();
  // Two different loads: this one takes the art by name, the one from the reader below takes the
  // saved state.
  press->Load("Juicer");
  Orvik::BinaryReader in(record.data(), record.size());
  press->Load(in);
  EXPECT_TRUE(in.Ok());
  // All 58 bytes have to be used up: a reader that stops early would put the next entity's record
  // out of step.
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(press->mBatchLeft, 1);
  EXPECT_FLOAT_EQ(press->mProgress, 42.5f);
  Orvik::BinaryWriter out;
  press->Save(out);
  EXPECT_EQ(out.Bytes(), record);
}

// The record is checked as a whole before anything is applied: even when only the very last byte
// is wrong, as in LoopTwo, the press keeps the batch and progress it was made with.
TEST_P(BuildingRecord, AValueOutOfRangeIsAMismatch) {
  TestSupport::DrawableWorld world;
  SaveLoadManager registry;
  TableCost costs;
  std::vector<uint8_t> record = PressRecord();
  const RecordCase& c = GetParam();
  if (c.bytes.empty()) {
    // CutShort keeps 11 + 40 = 51 bytes, so the data ends in the middle of the up art's time, at
    // offsets 38 to 41.
    record.resize(11 + c.offset);
  } else {
    std::copy(c.bytes.begin(), c.bytes.end(), record.begin() + 11 + static_cast<long>(c.offset));
  }
  auto press = MakePress();
  Orvik::BinaryReader in(record.data(), record.size());
  press->Load(in);
  EXPECT_FALSE(in.Ok());
  // The good record holds 1 here and 42.5 for the progress; -1 and 0 are the values of a press
  // just made.
  EXPECT_EQ(press->mBatchLeft, -1) << "nothing of the building is applied";
  EXPECT_EQ(press->mProgress, 0.0f);
}

// Goes through the game's own writer, so that the bytes have the order the reader expects.
std::vector<uint8_t> FloatBytes(float value) {
  Orvik::BinaryWriter out;
  out.WriteF32(value);
  return out.Bytes();
}

// Most values lie just outside what is accepted: the door has five frames, 0 to 4, so 5 is too
// far. The bytes are little-endian: FE FF FF FF is -2, one below the -1 of a press without a
// batch. For the firing -1 means none, but -0.5 is neither that nor a progress.
INSTANTIATE_TEST_SUITE_P(Entity, BuildingRecord,
                         testing::ValuesIn(std::vector<RecordCase>{
                             {"BatchThree", 34, {3, 0, 0, 0}},
                             {"BatchMinusTwo", 34, {0xFE, 0xFF, 0xFF, 0xFF}},
                             {"NaNDoor", 13, FloatBytes(std::nanf(""))},
                             {"DoorFive", 13, FloatBytes(5.0f)},
                             {"ForSaleTwo", 12, {2}},
                             {"FadeAboveOne", 0, FloatBytes(1.5f)},
                             {"ProgressAboveHundred", 8, FloatBytes(100.5f)},
                             {"FiringHalfBelowZero", 26, FloatBytes(-0.5f)},
                             {"InfiniteWorkTime", 30, FloatBytes(INFINITY)},
                             {"LoopTwo", 46, {2}},
                             {"CutShort", 40, {}},
                         }),
                         [](const auto& info) { return info.param.name; });

}  // namespace

namespace {

// ---- panel ----

struct MoneyCase {
  std::string name;
  // The name of the clicked panel element, passed to OnPanelElement as it stands.
  std::string element;
  bool forSale;
  bool hired;
  int32_t money;
  int32_t spent;  // what leaves the money; 0 when refused
};

void PrintTo(const MoneyCase& c, std::ostream* os) { *os << c.name; }

// Adds only the parameter: BuildingWorld is a testing::Test already, and TestWithParam would bring
// in a second one.
class BuildingMoney : public BuildingWorld, public testing::WithParamInterface<MoneyCase> {};

TEST_P(BuildingMoney, PaysThePriceOrChangesNothing) {
  const MoneyCase& c = GetParam();
  // Level 2, because the second and third orders are locked at level 0.
  Build(2, c.hired, c.money);
  mPress->mForSale = c.forSale ? 1 : 0;
  const bool handled = mPress->OnPanelElement(c.element);
  EXPECT_EQ(mLevel->mTaskInfo->mMoney, c.money - c.spent);
  // The first order's button is left out: what it returns for a refused order is not checked, only
  // that the money stays.
  if (c.spent == 0 && c.element != "BUILDING_TASK1") {
    EXPECT_FALSE(handled) << "a refused payment does nothing more";
  }
}

// The prices are tried at their edge: 70 coins buy the order of 70 and leave nothing, 69 buy
// nothing, and likewise 189 for the plot of 190 and 149 for the hire of 150.
INSTANTIATE_TEST_SUITE_P(Entity, BuildingMoney,
                         testing::ValuesIn(std::vector<MoneyCase>{
                             {"Plot", "TABBUILDING_BUY", true, true, 500, 190},
                             {"PlotOneShort", "TABBUILDING_BUY", true, true, 189, 0},
                             {"OrderOne", "BUILDING_TASK1", false, true, 500, 70},
                             {"OrderOneAtThePrice", "BUILDING_TASK1", false, true, 70, 70},
                             {"OrderOneOneShort", "BUILDING_TASK1", false, true, 69, 0},
                             {"OrderTwo", "BUILDING_TASK2", false, true, 500, 110},
                             {"OrderThree", "BUILDING_TASK3", false, true, 500, 150},
                             {"Hire", "CHAR_BUY", false, false, 500, 150},
                             {"HireOneShort", "CHAR_BUY", false, false, 149, 0},
                         }),
                         [](const auto& info) { return info.param.name; });

TEST_F(BuildingWorld, UpgradeWaitsForTheBoughtStep) {
  // 1000 coins are more than the 310 of the upgrade, so the first refusal can come from the step
  // alone.
  Build(0, true, 1000);
  mPress->mCost.mBoughtStep = 0;
  EXPECT_FALSE(mPress->OnPanelElement("BUILDING_UPGRADE"));
  EXPECT_EQ(mLevel->mTaskInfo->mMoney, 1000) << "nothing paid for a step not bought";
  // Step 1 opens the upgrade from level 0 to 1; the money goes, and level and capacity change in
  // the same call.
  mPress->mCost.mBoughtStep = 1;
  EXPECT_TRUE(mPress->OnPanelElement("BUILDING_UPGRADE"));
  EXPECT_EQ(mLevel->mTaskInfo->mMoney, 1000 - 310);
  EXPECT_EQ(mPress->mUpgrade, 1);
  EXPECT_EQ(mPress->mCapacity, 3);
}

TEST_F(BuildingWorld, HiringPutsTheWorkerOnTheStorehouseCell) {
  Build(0, false);
  EXPECT_TRUE(mPress->OnPanelElement("CHAR_BUY"));
  EXPECT_TRUE(mPress->mWorker->mIsActive);
  int i = 0;
  int j = 0;
  // i is the column and j the row, both written through references.
  mPress->mWorker->GetIJ(i, j);
  EXPECT_EQ(i, mStore->mCol);
  EXPECT_EQ(j, mStore->mRow);
  EXPECT_EQ(mPress->mWorker->mNewlyActive, 1) << "it walks to its building first";
}

TEST_F(BuildingWorld, ACancelledFiringRefundsNothing) {
  Build();
  EXPECT_TRUE(mPress->OnPanelElement("CHAR_SALE"));
  Run(1.0f);
  EXPECT_TRUE(mPress->OnPanelElement("CHAR_CANCEL_CHARACTER"));
  // Longer than a whole firing of about 3 s, so a firing that had gone on after the cancelling
  // would have ended and paid by now.
  Run(5.0f);
  EXPECT_TRUE(mPress->mWorker->mIsActive);
  EXPECT_EQ(mLevel->mTaskInfo->mMoney, 500);
}

struct OffsetCase {
  std::string name;
  uint8_t type;
  // 0 and 1 are the two sides; 255 stands for a building without a door marker.
  uint8_t doorSide;
  uint16_t upgrade;
  float x;
};

void PrintTo(const OffsetCase& c, std::ostream* os) { *os << c.name; }

class UpgradeEffectOffset : public testing::TestWithParam<OffsetCase> {};

// Compared exactly, without tolerance: the offsets are whole numbers. The shift is sideways only.
TEST_P(UpgradeEffectOffset, ByKindAndDoorSide) {
  SaveLoadManager registry;
  EntityBuilding building;
  building.SetType(GetParam().type);
  building.mDoorSide = GetParam().doorSide;
  building.mUpgrade = GetParam().upgrade;
  const Orvik::Vector2 offset = building.GetOffseForUpgradePS();
  EXPECT_EQ(offset.x, GetParam().x);
  EXPECT_EQ(offset.y, 0.0f);
}

// A missing marker is not the same for every kind: the juicer still gets an offset of its own, the
// bakery gets none. For the oil building the level counts too, and level 0 gives 0.
INSTANTIATE_TEST_SUITE_P(Entity, UpgradeEffectOffset,
                         testing::ValuesIn(std::vector<OffsetCase>{
                             {"MillRight", 26, 0, 1, -168},
                             {"MillLeft", 26, 1, 1, -131},
                             {"JuicerWithoutMarker", 30, 255, 1, -149},
                             {"OilBLevelOneLeft", 50, 1, 1, -134},
                             {"OilBLevelTwoRight", 50, 0, 2, -164},
                             {"OilBLevelZero", 50, 0, 0, 0},
                             {"FriedPotatoesLeft", 66, 1, 2, -139},
                             {"BakeryWithoutMarker", 46, 255, 1, 0},
                         }),
                         [](const auto& info) { return info.param.name; });

// The name is "Hint", the kind's hint name and the level; for a plot on sale "BuyTable" takes the
// level's place.
TEST(BuildingHints, NameByKindAndLevel) {
  SaveLoadManager registry;
  EntityBuilding mill;
  mill.SetType(TE_MILL);
  mill.mUpgrade = 1;
  EXPECT_EQ(mill.GetHintName(), "HintMill1");
  EntityBuilding fried;
  fried.SetType(TE_FRIEDPOTATOES);
  fried.mForSale = 1;
  EXPECT_EQ(fried.GetHintName(), "HintFriedPotatoesBuyTable");
}

}  // namespace

namespace {

// ---- self-made art ----

// A roaster whose script asks for more back meshes than its art has, gives
// a short door-offset table and a working sprite of one frame.
class OddArt : public testing::Test {
 protected:
  OddArt() {
    mWorld.Write("a.png", TestSupport::EncodePng(8, 8, TestSupport::SolidPixels(8, 8, {255, 255, 255, 255})));
    std::string meshes = "MeshList = { \"M0\", \"M1\", \"M2\", \"M3\" }\nImageList = { \"a.png\", \"a.png\" }\n";
    for (int i = 0; i < 4; ++i)
      meshes += "M" + std::to_string(i) + " = { Image = \"a.png\", NumsCell = {2, 2}, MeshSize = {8, 8}, SrcRect = {0, 0, 8, 8} }\n";
    // One art file for each of the three levels and one for the up art, all with the same four
    // meshes.
    for (const char* file : {"roaster1.building", "roaster2.building", "roaster3.building", "roaster_up.building"})
      mWorld.Write(file, meshes);
    std::string script = "OffHRect = {10, 20, 30, 40}\n";
    for (int i = 1; i <= 3; ++i) {
      const std::string n = std::to_string(i);
      // 99 is far beyond the four meshes, and the door table has three numbers, too few to be
      // used. The test expects the first to be clamped and the second to be dropped.
      script += "BackIndex" + n + " = 99\nDoorOff" + n + " = {1, 2, 3}\n";
      script += "Working" + n + " = { Image = \"a.png\", Animation = { FramesCols = 1, FramesRows = 1, NumFrames = 1 } }\n";
    }
    mWorld.Write("roaster.lua", script);
  }

  TestSupport::DrawableWorld mWorld;
  SaveLoadManager mRegistry;
};

TEST_F(OddArt, IsClampedAndWorksOnFrameZero) {
  EntityBuilding roaster;
  roaster.SetType(TE_ROASTER);
  roaster.Load("Roaster");
  ASSERT_EQ(roaster.mLevels.size(), 3u);
  for (const auto& level : roaster.mLevels) {
    // Four is the number of meshes, the highest value allowed, since the index may stand one past
    // the last.
    EXPECT_EQ(level->mBackIndex, 4) << "no further than the art's meshes";
    EXPECT_TRUE(level->mDoorOff.empty()) << "a short table means no offsets";
    EXPECT_EQ(level->mDoorMesh, -1);
  }
  // A value that is in order still comes through, so the script was read and not skipped as a
  // whole.
  EXPECT_EQ(roaster.mOffHRect[3], 40.0f);
  for (int i = 1; i <= 3; ++i)
    roaster.mWorkSprites.push_back(mWorld.Sprites().CreateAnimatedSpriteFromScript("roaster.lua", "Working" + std::to_string(i)));
  // Puts the roaster in the middle of its work without a worker or an order.
  roaster.mProgress = 50.0f;
  roaster.Update(0.5f);
  roaster.Update(0.5f);
  EXPECT_GT(roaster.mWorkTime, 0.0f);
  // Nothing is compared afterwards: the test is that drawing a working sprite with a single frame
  // gets through after the work time has moved on.
  roaster.Draw();
}

}  // namespace

namespace {

// Saves while a batch is in work and a second order waits, loads into a new level of the same
// layout, and saves again.
TEST_F(BuildingWorld, ALevelSavedMidProductionResavesEqualBytes) {
  Build(1);
  mStore->mCells.PutItem(kCarrot);
  Run(1.0f);
  ASSERT_TRUE(mPress->AddOrder(kJuice + 1));
  // The first order becomes the batch, this one stays in the queue, so the record holds both.
  ASSERT_TRUE(mPress->AddOrder(kJuice));
  ASSERT_GE(RunUntil([&] { return mPress->mFade == 1.0f; }), 0.0f);
  Run(2.0f);
  Orvik::BinaryWriter first;
  mLevel->mSaveLoadManager->SaveAll(first);
  const std::vector<uint8_t> saved = first.Bytes();
  // The press goes with the level, so the pointer is cleared before the reset; Build then sets it
  // again.
  mPress = nullptr;
  mLevel.reset();
  // The level must be built with the same upgrade and layout, because the saved state is loaded
  // into entities that already stand there.
  Build(1);
  Orvik::BinaryReader in(saved.data(), saved.size());
  ASSERT_TRUE(mLevel->mSaveLoadManager->LoadAll(in));
  EXPECT_EQ(mPress->mBatchLeft, 1);
  EXPECT_EQ(mPress->mFade, 1.0f);
  // A loaded worker starts his animation again: saved once more and
  // continued, the level gives the same bytes.
  Orvik::BinaryWriter again;
  mLevel->mSaveLoadManager->SaveAll(again);
  const std::vector<uint8_t> second = again.Bytes();
  // Only the size is compared with the first save, since the worker's animation has started anew;
  // the bytes are compared between the second and the third.
  ASSERT_EQ(second.size(), saved.size());
  mPress = nullptr;
  mLevel.reset();
  Build(1);
  Orvik::BinaryReader in2(second.data(), second.size());
  ASSERT_TRUE(mLevel->mSaveLoadManager->LoadAll(in2));
  Orvik::BinaryWriter third;
  mLevel->mSaveLoadManager->SaveAll(third);
  EXPECT_EQ(third.Bytes(), second);
}

}  // namespace

namespace {

TEST_F(BuildingWorld, AClickOnTheWorkerOpensItsPageOnTheBuildingTheBuildingPage) {
  Build();
  Orvik::InputManager input;
  // Down in this frame and up in the one before: a fresh click, not a button held.
  input.mLeftButton = 1;
  input.mPrevLeftButton = 0;
  GamePanel panel;
  // A click counts for what the mouse is over, so the hover is set by hand for each click.
  mPress->mHover = 1;
  ASSERT_TRUE(mPress->OnClick());
  EXPECT_EQ(mPress->mPanelTab, 0);
  // Panel 3 is the building's page and 9 the worker's; mPanelTab tells them apart as 0 and 1.
  EXPECT_EQ(panel.mCurrentPanel, 3);
  EXPECT_EQ(panel.mPanelParam, 25) << "the Juicer's icon base at level 0";
  // A click on the building marks its worker as clicked too.
  EXPECT_EQ(mPress->mWorker->mClicked, 1);
  mPress->mWorker->mHover = 1;
  ASSERT_TRUE(mPress->mWorker->OnClick());
  EXPECT_EQ(mPress->mPanelTab, 1);
  EXPECT_EQ(panel.mCurrentPanel, 9);
  EXPECT_EQ(panel.mPanelParam, 3) << "a worker boy at level 0";
  mPress->mHover = 1;
  ASSERT_TRUE(mPress->OnClick());
  EXPECT_EQ(panel.mCurrentPanel, 3);
}

}  // namespace

namespace {

// The demo press drawn: its wall in colour once the worker is hired, grey
// before; the door shut while no product is made.
TEST(BuildingPixels, TheHiredPressShowsItsColouredWall) {
  // With gl on, the drawing really happens and its pixels can be read back.
  TestSupport::LevelWorld levelWorld(TestSupport::LevelWorld::Options{.gl = true});
  TestSupport::DrawableWorld& world = levelWorld.Drawables();
  ASSERT_TRUE(world.Gl().Ok()) << world.Gl().Error();
  LevelFile file = FixtureLevel::File();
  for (int column = 4; column < 8; ++column) FixtureLevel::Put(file.mObjects, column, 14, TE_JUICER);
  FixtureLevel::Put(file.mObjects, 7, 13, TE_WORKER_ACTIVE);
  Level& level = levelWorld.Build(file, 1, {.characters = false});
  auto* press = dynamic_cast<EntityBuilding*>(level.mEntityManager->GetByKind(TE_JUICER));
  ASSERT_NE(press, nullptr);
  Orvik::Texture* target = Orvik::_GetTextureManager()->CreateRenderTexture("target");
  ASSERT_NE(target, nullptr);
  // Draws the press alone into the target and reads one pixel. The short update comes first, so
  // that a change of the worker reaches the art before it is drawn.
  auto wallAt = [&] {
    press->Update(0.01f);
    world.Render().BeginFrame();
    world.Render().BeginScene(target);
    press->Draw();
    world.Render().EndScene();
    // A point of the wall: the art's origin, the house's place, the point in the picture.
    const int x = static_cast<int>(press->mPos.x) - 249 + 57 + 70;
    const int y = static_cast<int>(press->mPos.y) - 174 + 6 + 160;
    return world.Gl().PixelAt(target, x, y);
  };
  const TestSupport::Rgba wall = wallAt();
  EXPECT_TRUE(TestSupport::NearRgb(wall, TestSupport::Rgba{250, 170, 60, 255})) << wall.r << "," << wall.g << "," << wall.b;
  // The same press and the same point of the wall; only the worker has changed, so the colour can
  // come from nothing else.
  press->mWorker->SetActive(false);
  const TestSupport::Rgba grey = wallAt();
  // Grey means equal channels, whatever the brightness.
  EXPECT_EQ(grey.r, grey.g);
  EXPECT_EQ(grey.g, grey.b);
}

}  // namespace

namespace {

// With the worker page shown the bar starts at 0.13, so the firing ends
// sooner; the page and the selection go with the worker.
// The press with the HUD's sub-panels of the demo data and its sound
// lists loaded: the pages as the player sees them.
class BuildingPanel : public BuildingWorld {
 protected:
  // Runs before a test calls Build, so the panel and the sounds are there when the level is made.
  BuildingPanel() {
    mSounds.LoadScript("audiolist1", "audiolist1.audio");
    mPanel.Load();
    mPanel.Start();
    mPanel.SetEnabled(true);
  }

  // Null when the panel has no such element, or one that is not a button.
  Orvik::GuiButton* Button(const char* name) const {
    return dynamic_cast<Orvik::GuiButton*>(mPanel.GetElement(name));
  }
  static bool Shown(const Orvik::GuiElement* element) {
    // Visible and enabled: a greyed button does not count as shown. Tests that expect a grey one
    // look at mVisible and mDisabled themselves.
    return element && element->mVisible != 0 && element->mDisabled == 0;
  }
  bool Playing(const char* name) {
    Orvik::Sound* sound = mSounds.GetSound(name);
    return sound && sound->IsPlaying();
  }
  // Silences what is still sounding, so that Playing afterwards tells of sounds started since.
  void StopSounds() {
    for (const char* name : {"click_button", "boy_ok", "fairy_ok", "upgrade", "buy_character", "ConstructionOf"})
      if (Orvik::Sound* sound = mSounds.GetSound(name)) sound->Stop();
  }
  // Opens a page the way a click on the building or its worker does.
  void Open(int32_t tab) {
    // Selection, click mark and tab come first; ChangeGui then picks the page from them.
    mLevel->SetSelected(mPress);
    mPress->mClicked = 1;
    mPress->mPanelTab = tab;
    mPress->ChangeGui();
  }

  // The panel is declared last, so it is made after the manager and the sounds and destroyed
  // before them.
  Orvik::GuiManager mGui;
  Orvik::SoundManager mSounds{std::make_unique<Orvik::Platform::AudioDevice>(), nullptr};
  GamePanel mPanel;
};

TEST_F(BuildingPanel, AtLevelZeroOnlyTheFirstOrderIsOpenAndGreyUntilTheWorkerIsHired) {
  Build(0, false);
  Open(0);
  ASSERT_EQ(mPanel.mCurrentPanel, 3);
  EXPECT_FALSE(Shown(Button("TABBUILDING_BUY")));
  EXPECT_EQ(Button("BUILDING_UPGRADE")->mVisible, 1);
  Orvik::GuiButton* first = Button("BUILDING_TASK1");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->mVisible, 1);
  EXPECT_EQ(first->mDisabled, 1) << "no worker yet";
  // Grey is drawn as an alpha of 0.7, full colour as 1.
  EXPECT_FLOAT_EQ(first->mImage->mColour.a, 0.7f);
  EXPECT_EQ(first->mCaptions[0].mText.mText, u"70");
  for (const char* locked : {"BUILDING_TASK2", "BUILDING_TASK3"}) {
    Orvik::GuiButton* button = Button(locked);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->mDisabled, 1) << locked;
    // A locked order shows frame 0 and no price, while the first order shows its price even when
    // grey.
    EXPECT_EQ(button->mStateAnimations[Orvik::GuiButton::kDisabled].mSprite->mFrame, 0) << locked;
    EXPECT_TRUE(button->mCaptions[0].mText.mText.empty()) << locked;
  }

  ASSERT_TRUE(mPress->OnPanelElement("CHAR_BUY"));
  // Opened again after the hire, so that the page shows the worker's new state; the button stays
  // the same object.
  Open(0);
  EXPECT_EQ(first->mDisabled, 0);
  EXPECT_FLOAT_EQ(first->mImage->mColour.a, 1.0f);
  EXPECT_EQ(first->mStateAnimations[Orvik::GuiButton::kNormal].mSprite->mFrame, 4) << "the Juicer's first order icon";
  // Enabled at the price, disabled one coin short; money changes refresh it.
  mLevel->mTaskInfo->mMoney = 71;
  // Setting mMoney directly does not refresh the page, AddMoney does. 71 - 1 = 70 is just the
  // price, and the next coin makes it 69.
  ASSERT_TRUE(mLevel->mTaskInfo->AddMoney(-1));
  EXPECT_EQ(first->mDisabled, 0);
  ASSERT_TRUE(mLevel->mTaskInfo->AddMoney(-1));
  EXPECT_EQ(first->mDisabled, 1);
}

TEST_F(BuildingPanel, TheFirstOrderSoundsTheWorkersAnswerTheSecondOnlyTheClick) {
  Build();
  Open(0);
  StopSounds();
  ASSERT_TRUE(mPress->OnPanelElement("BUILDING_TASK1"));
  EXPECT_TRUE(Playing("click_button"));
  EXPECT_TRUE(Playing("boy_ok"));
  StopSounds();
  // At level 0 there is room for one order; with three the second is accepted, and only the
  // worker's answer is missing.
  mPress->mCapacity = 3;
  ASSERT_TRUE(mPress->OnPanelElement("BUILDING_TASK1"));
  EXPECT_TRUE(Playing("click_button"));
  EXPECT_FALSE(Playing("boy_ok"));
  StopSounds();
  // There is still room for a third order, so the refusal below comes from the money.
  mLevel->mTaskInfo->mMoney = 0;
  const int32_t orders = static_cast<int32_t>(mPress->mOrders.size());
  mPress->OnPanelElement("BUILDING_TASK1");
  EXPECT_EQ(static_cast<int32_t>(mPress->mOrders.size()), orders) << "a refused order";
  EXPECT_FALSE(Playing("click_button"));
}

TEST_F(BuildingPanel, ThePlotForSaleShowsOnlyItsPriceAndGoesUpWhenBought) {
  Build(0, false, 189);
  mPress->mForSale = 1;
  Open(0);
  Orvik::GuiButton* buy = Button("TABBUILDING_BUY");
  ASSERT_TRUE(buy);
  EXPECT_EQ(buy->mVisible, 1);
  EXPECT_EQ(buy->mDisabled, 1) << "one coin short of 190";
  EXPECT_EQ(buy->mCaptions[0].mText.mText, u"190");
  // These are hidden altogether and not merely greyed, hence mVisible and not Shown.
  for (const char* name : {"BUILDING_UPGRADE", "BUILDING_TASK1", "BUILDING_TASK2", "BUILDING_TASK3"})
    EXPECT_EQ(Button(name)->mVisible, 0) << name;
  // 189 + 1 = 190: the button opens at exactly the price, without the page being opened again.
  ASSERT_TRUE(mLevel->mTaskInfo->AddMoney(1));
  EXPECT_EQ(buy->mDisabled, 0);
  ASSERT_TRUE(mPress->OnPanelElement("TABBUILDING_BUY"));
  EXPECT_EQ(mLevel->mTaskInfo->mMoney, 0);
  EXPECT_FALSE(Shown(buy));
  EXPECT_EQ(Button("BUILDING_UPGRADE")->mVisible, 1);
  // Visible but not usable: the money is spent and no worker is hired.
  EXPECT_EQ(Button("BUILDING_TASK1")->mVisible, 1);
  EXPECT_FLOAT_EQ(Button("BUILDING_TASK1")->mImage->mColour.a, 0.7f) << "grey until the worker is hired";
}

TEST_F(BuildingPanel, TheWorkerPageHiresUpgradesAndFires) {
  Build(0, false);
  Open(1);
  ASSERT_EQ(mPanel.mCurrentPanel, 9);
  Orvik::GuiButton* hire = Button("CHAR_BUY");
  ASSERT_TRUE(Shown(hire));
  EXPECT_EQ(hire->mCaptions[0].mText.mText, u"150");
  EXPECT_EQ(hire->mStateAnimations[0].mSprite->mFrame, 1) << "a boy's building";
  for (const char* name : {"CHAR_UPGRADE", "CHAR_SALE", "CHAR_CANCEL_CHARACTER", "CHAR_CANCEL_PROGRESS"})
    EXPECT_FALSE(Shown(mPanel.GetElement(name))) << name;

  // Hiring refreshes the open page by itself; Open is not called again.
  ASSERT_TRUE(mPress->OnPanelElement("CHAR_BUY"));
  EXPECT_FALSE(Shown(hire));
  EXPECT_TRUE(Shown(Button("CHAR_SALE")));
  EXPECT_EQ(Button("CHAR_SALE")->mCaptions[0].mText.mText, u"75");
  ASSERT_EQ(Button("CHAR_UPGRADE")->mVisible, 1);

  ASSERT_TRUE(mPress->OnPanelElement("CHAR_SALE"));
  // During a firing the worker's buttons give way to the bar and its cancel button.
  for (const char* name : {"CHAR_UPGRADE", "CHAR_SALE"}) EXPECT_FALSE(Shown(mPanel.GetElement(name))) << name;
  for (const char* name : {"CHAR_CANCEL_CHARACTER", "CHAR_CANCEL_PROGRESS", "CHAR_CANCEL_BORDER",
                           "CHAR_CANCEL_PROGRESS_PANEL"})
    EXPECT_TRUE(Shown(mPanel.GetElement(name))) << name;
  // A single frame, since the bar moves only when the level is updated.
  Run(kStep);
  auto* bar = dynamic_cast<Orvik::GuiImage*>(mPanel.GetElement("CHAR_CANCEL_PROGRESS"));
  ASSERT_NE(bar, nullptr);
  // The first frame raises it to 0.13; then it grows 0.33 a second, leftwards.
  const float left = bar->mSprite->mSrcRect.left;
  // 310 - 295 * 0.13 = 271.65, cut to 271.
  EXPECT_NEAR(left, std::trunc(310.0f - 295.0f * 0.13f), 1.0f);
  Run(1.0f);
  // One second adds 0.33 * 295, about 97 pixels; 90 leaves room for whole steps and rounding.
  EXPECT_LT(bar->mSprite->mSrcRect.left, left - 90.0f);
  ASSERT_TRUE(mPress->OnPanelElement("CHAR_CANCEL_CHARACTER"));
  EXPECT_TRUE(Shown(Button("CHAR_SALE")));
  EXPECT_FALSE(Shown(mPanel.GetElement("CHAR_CANCEL_PROGRESS")));
}

TEST_F(BuildingPanel, FiringUnderItsShownPageEndsSoonerAndClearsThePage) {
  Build();
  GamePanel& panel = mPanel;
  // The page has to be open before the firing starts: only then does the bar begin at 0.13.
  mLevel->SetSelected(mPress);
  mPress->mClicked = 1;
  mPress->mPanelTab = 1;
  mPress->ChangeGui();
  ASSERT_EQ(panel.mCurrentPanel, 9);
  ASSERT_TRUE(mPress->OnPanelElement("CHAR_SALE"));
  const float fired = RunUntil([&] { return !mPress->mWorker->mIsActive; });
  // The first frame raises the bar to 0.13; 0.87 / 0.33 s are left then.
  EXPECT_NEAR(fired, kStep + 0.87f / 0.33f, kStep);
  EXPECT_EQ(mLevel->mTaskInfo->mMoney, 500 + 75);
  // The page showed the worker who is now gone, so the selection, the panel and the click mark are
  // all cleared with him.
  EXPECT_EQ(mLevel->mSelected, nullptr);
  EXPECT_EQ(panel.mCurrentPanel, 0);
  EXPECT_EQ(mPress->mClicked, -1);
  EXPECT_EQ(mPress->mFireProgress, -1.0f) << "an ended firing is not raised again";
  Run(1.0f);
  EXPECT_EQ(mLevel->mTaskInfo->mMoney, 500 + 75);
}

}  // namespace
