// Rope points and climbing devices in the small fixture level with a run
// of object code 1 hanging from a plank: the codes a purchase and each
// upgrade write, the path through the run, the panel's refusals, and the
// record with the devices found on the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
#include "engine/particle/ParticleManager.h"
#include "game/entity/EntityManager.h"
#include "game/entity/EntityRope.h"
#include "game/game/FieldGrid.h"
#include "game/game/GameField.h"
#include "game/game/Level.h"
#include "game/game/LevelTaskInfo.h"
#include "game/records/TableCost.h"
#include "game/records/TypeEntity.h"
#include "tests/game/entity/FixtureLevel.h"
#include "tests/support/LevelWorld.h"

namespace {

// Column and top row of the run in these tests. Some of the damage rows further down count on
// them: a stored top of 3 is wrong because the run starts at row 2.
constexpr int kColumn = 14;
constexpr int kTop = 2;

// A plank (ground 66) on an upper floor at row 2 from column 10 on, the
// run below it down to a lower floor n - 1 rows further.
LevelFile RopeFile(int cells) {
  LevelFile file = FixtureLevel::File();
  file.mMoney = 5000;
  const int bottom = kTop + cells - 1;
  for (int column = 10; column < kFieldColumns; ++column) {
    FixtureLevel::Put(file.mGround, column, kTop, 2);
    FixtureLevel::Put(file.mGround, column, bottom, 2);
  }
  // The plank goes in after the floor loop, which would otherwise overwrite this cell with ground
  // 2.
  FixtureLevel::Put(file.mGround, kColumn, kTop, 66);
  for (int row = kTop; row <= bottom; ++row) FixtureLevel::Put(file.mObjects, kColumn, row, TE_ROPE);
  return file;
}

class RopeWorld : public testing::Test, protected TestSupport::LevelWorld {
 protected:
  // Hides LevelWorld::Build, hence the qualified call. A second call makes a new level and looks
  // up mRope and mField again, so anything needed from the old level has to be copied out first. A
  // failed ASSERT leaves just this function, not the test that called it.
  void Build(int cells) {
    mCells = cells;
    LevelWorld::Build(RopeFile(cells), 1, {.characters = false});
    mRope = dynamic_cast<EntityRope*>(mLevel->mEntityManager->GetByKind(TE_ROPE));
    mField = dynamic_cast<GameField*>(mLevel->Find("GameField"));
    ASSERT_NE(mRope, nullptr);
    ASSERT_NE(mField, nullptr);
    // Opens all three upgrades, so the bought step holds nothing back; a test of that limit lowers
    // mBoughtStep itself.
    mRope->mCost.mBoughtStep = 3;
    mRope->mCost.mLastStep = 3;
  }
  // Reads mCells + 1 rows: a run of 3 gives rows 2 to 5, the last being the row under the foot.
  std::vector<uint16_t> Codes() const {
    std::vector<uint16_t> codes;
    for (int row = kTop; row <= kTop + mCells; ++row) codes.push_back(mField->GetGroundTile(kColumn, row));
    return codes;
  }
  // 0 in mClicked means that no point is chosen. The run has a single point, and 1 picks it.
  bool Buy() {
    mRope->mClicked = 1;
    return mRope->OnPanelElement("TABROPE_BUY");
  }
  // Both ends are at column 11, three columns left of the run, so a path that uses the run goes
  // over to column 14, climbs and comes back on the other floor.
  bool PathAcross() {
    std::vector<IJ> path;
    mField->FindPath(path, IJ{11, kTop}, IJ{11, kTop + mCells - 1});
    return !path.empty();
  }
  std::vector<uint8_t> Record() {
    Orvik::BinaryWriter writer;
    mRope->Save(writer);
    return writer.Bytes();
  }

  EntityRope* mRope = nullptr;
  GameField* mField = nullptr;
  int mCells = 0;
};

// Codes from the top cell to the row under the run, after the purchase and
// after each upgrade.
struct RunCase {
  const char* name;
  int cells;
  std::vector<std::vector<uint16_t>> codes;
};

class RopeRuns : public RopeWorld, public testing::WithParamInterface<RunCase> {};

TEST_P(RopeRuns, ThePurchaseAndEachUpgradeWriteTheirKindsCodes) {
  const RunCase& c = GetParam();
  Build(c.cells);
  // A run offers one point at its top cell, whatever its length, and the purchase uses that point
  // up.
  ASSERT_EQ(mRope->mPoints.size(), 1u);
  EXPECT_TRUE(mRope->HasPointAt(kColumn, kTop));
  if (c.cells > 2) {
    EXPECT_FALSE(PathAcross()) << "an unbuilt run carries no one";
  }
  ASSERT_TRUE(Buy());
  EXPECT_TRUE(mRope->mPoints.empty());
  EXPECT_EQ(mField->mHighlight[1], (IJ{kColumn, kTop}));
  EXPECT_TRUE(PathAcross());
  // Step 0 is the state straight after the purchase; steps 1 to 3 each follow one upgrade. The
  // climb type is therefore step + 1, from 1 to 4, while a run that is not built has type 0.
  for (std::size_t step = 0; step < c.codes.size(); ++step) {
    if (step > 0) {
      ASSERT_TRUE(mRope->OnPanelElement("ROPE_UPGRADE")) << step;
    }
    EXPECT_EQ(Codes(), c.codes[step]) << "step " << step;
    EXPECT_EQ(mField->GetClimbType(kColumn, kTop), step + 1);
    // A rope's foot is a plank to stand on; a ladder's is climbed.
    if (step > 0) {
      EXPECT_EQ(mField->GetClimbType(kColumn, kTop + c.cells - 1), step + 1) << "the foot";
    }
  }
  // Three upgrades bring the device to type 4. A fourth must be refused before any money is taken.
  const int32_t money = Money();
  EXPECT_FALSE(mRope->OnPanelElement("ROPE_UPGRADE")) << "a teleport is the top";
  EXPECT_EQ(Money(), money);
}

// In the first list of a run the foot is 66, the row below it 82 and the cell above it 56; three
// or more cells start with 72, four or more go on with 88, and 40 fills the rest. The first
// upgrade writes a different set, and each later one lowers every code by one: 103, 147, 163
// become 102, 146, 162 and then 101, 145, 161.
const RunCase kRuns[] = {
    {"TwoCells", 2, {{56, 66, 82}, {103, 147, 163}, {102, 146, 162}, {101, 145, 161}}},
    {"ThreeCells", 3, {{72, 56, 66, 82}, {71, 103, 147, 163}, {70, 102, 146, 162}, {69, 101, 145, 161}}},
    {"FourCells", 4, {{72, 88, 56, 66, 82}, {71, 87, 103, 147, 163}, {70, 86, 102, 146, 162}, {69, 85, 101, 145, 161}}},
    {"FiveCells",
     5,
     {{72, 88, 40, 56, 66, 82}, {71, 87, 103, 103, 147, 163}, {70, 86, 102, 102, 146, 162}, {69, 85, 101, 101, 145, 161}}},
    {"SixCells",
     6,
     {{72, 88, 40, 40, 56, 66, 82},
      {71, 87, 103, 103, 103, 147, 163},
      {70, 86, 102, 102, 102, 146, 162},
      {69, 85, 101, 101, 101, 145, 161}}},
};

INSTANTIATE_TEST_SUITE_P(Runs, RopeRuns, testing::ValuesIn(kRuns),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RopeWorld, NothingIsPaidWithoutAChosenPointOrPastTheBoughtStep) {
  Build(3);
  const int32_t money = Money();
  mRope->mClicked = 0;
  EXPECT_FALSE(mRope->OnPanelElement("TABROPE_BUY"));
  EXPECT_EQ(Money(), money);
  ASSERT_TRUE(Buy());
  EXPECT_EQ(Money(), money - mRope->mCost.GetValue(0));
  // With the bought step lowered to 1, the first upgrade reaches it and the second is refused, so
  // the total charge is the price at index 1.
  mRope->mCost.mBoughtStep = 1;
  const int32_t bought = Money();
  ASSERT_TRUE(mRope->OnPanelElement("ROPE_UPGRADE"));
  EXPECT_FALSE(mRope->OnPanelElement("ROPE_UPGRADE")) << "the map shop opened one step";
  EXPECT_EQ(Money(), bought - mRope->mCost.GetValue(1));
}

TEST_F(RopeWorld, ALowerCellOfABuiltDeviceHoversTheWholeDevice) {
  Build(5);
  ASSERT_TRUE(Buy());
  mRope->ResetHover();
  // The point works out as (916, 165). With cells 64 wide and 24 high below an offset of 40, that
  // is column 14, row 5, the fourth of the five cells; the highlight still names the top cell at
  // row 2.
  ASSERT_TRUE(mRope->HitTest(Orvik::Vector2(kColumn * 64 + 20.0f, (kTop + 3) * 24 + 40 + 5.0f)));
  EXPECT_EQ(mField->mHighlight[0], (IJ{kColumn, kTop}));
  mRope->SetHintArrow(kColumn, kTop);
  mRope->ResetClick();
  EXPECT_EQ(mField->mHighlight[1], (IJ{-1, -1}));
}

TEST_F(RopeWorld, TheDeviceNamesComeFromTheHudLayout) {
  Build(3);
  EXPECT_EQ(mRope->mNames[0], "Rope");
  EXPECT_EQ(mRope->mNames[1], "Ladder");
  EXPECT_EQ(mRope->mNames[2], "Teleport");
}

TEST_F(RopeWorld, TheArrowMarksOnlyThePointInThatCell) {
  Build(3);
  mRope->SetHintArrow(kColumn, kTop + 1);
  EXPECT_EQ(mRope->mPoints[0].arrow, 0);
  mRope->SetHintArrow(kColumn, kTop);
  EXPECT_EQ(mRope->mPoints[0].arrow, 1);
  mRope->ResetClick();
  EXPECT_EQ(mRope->mPoints[0].arrow, 0);
}

// ---- record ----

TEST_F(RopeWorld, TheRecordListsTheDevicesOnTheFieldAndReadsBackByteForByte) {
  Build(4);
  const std::vector<uint8_t> unbuilt = Record();
  // One point takes 9 bytes (arrow, x, y) and one device 12 (column, top, kind), 40 bytes in all.
  // The unbuilt run is already listed as a device; the purchase drops the point, which leaves 31.
  ASSERT_EQ(unbuilt.size(), 11u + 4u + 9u + 4u + 12u);
  ASSERT_TRUE(Buy());
  mRope->OnPanelElement("ROPE_UPGRADE");
  const std::vector<uint8_t> ladder = Record();
  ASSERT_EQ(ladder.size(), 11u + 4u + 4u + 12u);
  // The kind is the last four-byte integer of the record, lowest byte first, so its value sits at
  // size - 4.
  EXPECT_EQ(ladder[ladder.size() - 4], 2) << "a rope ladder";
  Orvik::BinaryReader reader(ladder.data(), ladder.size());
  mRope->Load(reader);
  ASSERT_TRUE(reader.Ok());
  EXPECT_EQ(Record(), ladder);
}

TEST_F(RopeWorld, AContinuedLevelRestoresAnUpgradedDeviceOnARunTheFileLeavesUnbuilt) {
  Build(5);
  ASSERT_TRUE(Buy());
  mRope->OnPanelElement("ROPE_UPGRADE");
  mRope->OnPanelElement("ROPE_UPGRADE");
  const std::vector<uint16_t> wooden = Codes();
  const std::vector<uint8_t> bytes = Record();
  // The level as the file builds it again.
  Build(5);
  ASSERT_EQ(mField->GetClimbType(kColumn, kTop), 0);
  Orvik::BinaryReader reader(bytes.data(), bytes.size());
  mRope->Load(reader);
  ASSERT_TRUE(reader.Ok());
  // The rebuilt field holds an unbuilt run, so loading has to write the codes to the field as well
  // as take over the device list.
  EXPECT_EQ(Codes(), wooden);
  EXPECT_TRUE(mRope->mPoints.empty());
  EXPECT_TRUE(PathAcross());
  EXPECT_EQ(Record(), bytes);
}

struct Damage {
  const char* name;
  std::size_t offset;
  std::vector<uint8_t> bytes;
};

class DamagedRope : public RopeWorld, public testing::WithParamInterface<Damage> {};

// The unbuilt record: 11 base, 11 point count, 15 arrow, 16 x, 20 y,
// 24 device count, 28 column, 32 top, 36 kind.
TEST_P(DamagedRope, FailsTheReaderAndChangesNothing) {
  Build(4);
  std::vector<uint8_t> bytes = Record();
  const Damage& c = GetParam();
  std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(c.offset));
  const std::vector<uint16_t> codes = Codes();
  // Emptied before loading, so that a point taken from the damaged record would show up as a list
  // that is no longer empty.
  mRope->mPoints.clear();
  Orvik::BinaryReader reader(bytes.data(), bytes.size());
  mRope->Load(reader);
  EXPECT_FALSE(reader.Ok());
  EXPECT_TRUE(mRope->mPoints.empty());
  EXPECT_EQ(Codes(), codes);
}

// Each row overwrites part of a valid 40-byte record, lowest byte first. Three points need 27
// bytes where 25 follow the count, and two devices need 24 where 12 follow. An x of 1024 is column
// 16 at 64 per column, the column the device row uses too. Row 3 is the second cell of the run,
// and kinds end at 4.
const Damage kDamages[] = {
    {"PointCountPastTheRecord", 11, {3, 0, 0, 0}},
    {"PointCountNegative", 11, {0xFF, 0xFF, 0xFF, 0xFF}},
    {"PointOffTheField", 16, {0x00, 0x00, 0x80, 0x44}},  // x 1024
    {"PointNotANumber", 20, {0x00, 0x00, 0xC0, 0x7F}},
    {"DeviceCountPastTheRecord", 24, {2, 0, 0, 0}},
    {"DeviceOffTheField", 28, {16, 0, 0, 0}},
    {"DeviceNotAtTheTopOfARun", 32, {3, 0, 0, 0}},
    {"DeviceOnNoRun", 28, {3, 0, 0, 0}},
    {"KindFive", 36, {5, 0, 0, 0}},
};

INSTANTIATE_TEST_SUITE_P(Records, DamagedRope, testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
