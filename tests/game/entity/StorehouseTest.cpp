// The storehouse: its twelve cells placed and opened by level, its record
// the cell record alone (from which a continued level gets its level back),
// goods that rise into it, thieves, its door side, flag and upgrade.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/util/Random.h"
#include "game/entity/EntityStorehouse.h"
#include "game/game/LevelShell.h"
#include "game/game/LevelTaskInfo.h"
#include "game/records/SaveLoadManager.h"
#include "game/records/TableCost.h"
#include "tests/engine/drawables/DrawableWorld.h"

namespace {

constexpr uint8_t kCarrot = 84;

class Storehouse : public testing::Test {
 protected:
  // The demo media folder is added to the search path before any test body runs, so a house can
  // find its art as soon as its Load() is called.
  Storehouse() { mWorld.mFiles.AddSearchPath(std::filesystem::path(MEDIA_DIR).string()); }
  // Two houses are compared by their saved bytes, which covers each saved field of all twelve
  // cells at once.
  std::vector<uint8_t> Record(EntityStorehouse& house) {
    Orvik::BinaryWriter writer;
    house.Save(writer);
    return writer.Bytes();
  }

  TestSupport::DrawableWorld mWorld;
  TableCost mCosts;
  SaveLoadManager mRegistry;
};

// Cells are numbered along the rows, so cell 5 is column 2, row 1 and cell 11 is column 2, row 3.
// Two columns make 69 and one row 33, and cell 0 stands 26 right of and 134 above the house's own
// position.
TEST_F(Storehouse, CellsStandInThreeColumnsAndOpenARowPerLevel) {
  EntityStorehouse house;
  house.mPos = Orvik::Vector2(128.0f, 280.0f);
  house.Load();
  ASSERT_EQ(house.mCells.mCells.size(), 12u);
  EXPECT_EQ(house.mCells.mCells[0].mCellPos, Orvik::Vector2(154.0f, 146.0f));
  EXPECT_EQ(house.mCells.mCells[5].mCellPos, Orvik::Vector2(154.0f + 69.0f, 146.0f + 33.0f));
  EXPECT_EQ(house.mCells.mCells[11].mCellPos, Orvik::Vector2(154.0f + 69.0f, 146.0f + 99.0f));
  house.mUpgrade = 2;
  house.Start();
  EXPECT_EQ(house.mUpgrade, 0) << "each level starts the storehouse at level 0";
  for (uint16_t level = 0; level <= 3; ++level) {
    house.mUpgrade = level;
    // Changing mUpgrade alone opens nothing; UpdateUsable() carries the level over to the cells.
    // Level 0 opens cells 0 to 2, level 1 cells 0 to 5, and level 3 all twelve.
    house.UpdateUsable();
    for (std::size_t i = 0; i < 12; ++i)
      EXPECT_EQ(house.mCells.mCells[i].mUsable, i < 3u * (level + 1u) ? 1 : 0) << "level " << level << " cell " << i;
  }
  TargetCell target;
  house.mCol = 2;
  house.mRow = 10;
  EXPECT_TRUE(house.GetTargetCell(&target, 0));
  EXPECT_EQ(target.i, 2);
  EXPECT_EQ(target.entity, &house);
  // Each recorded report becomes a failure with its own text, so the output names what was
  // reported and not just how many there were.
  for (const std::string& report : mWorld.mReports.Reports()) ADD_FAILURE() << report;
}

// The house adds no field of its own around the cells, so its bytes must equal those of
// SaveCells(). The 0.3 seconds leave both goods in mid-arrival, which puts progress and rate into
// the comparison too.
TEST_F(Storehouse, RecordIsTheCellRecordAloneAndReadsBack) {
  EntityStorehouse house;
  house.mPos = Orvik::Vector2(128.0f, 280.0f);
  house.Load();
  house.Start();
  ASSERT_TRUE(house.mCells.AddItem(kCarrot));
  ASSERT_TRUE(house.mCells.AddItem(kCarrot + 1));
  house.Update(0.3f);
  const std::vector<uint8_t> saved = Record(house);
  ASSERT_EQ(saved.size(), 252u);
  Orvik::BinaryWriter cells;
  house.mCells.SaveCells(cells);
  EXPECT_EQ(saved, cells.Bytes());
  // The header: 3 columns, 4 rows, 12 cells; then cell 0's good.
  EXPECT_EQ((std::vector<uint8_t>(saved.begin(), saved.begin() + 13)),
            (std::vector<uint8_t>{3, 0, 0, 0, 4, 0, 0, 0, 12, 0, 0, 0, kCarrot}));

  EntityStorehouse rebuilt;
  Orvik::BinaryReader reader(saved.data(), saved.size());
  // This house has neither a position nor a Start() behind it. Its record can match only if the
  // cell places and the open rows come out of the bytes.
  rebuilt.Load(reader);
  EXPECT_TRUE(reader.Ok());
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(Record(rebuilt), saved);
}

// No art is loaded here, since the cells work without it. The first carrot stops at 0.5 and keeps
// its cell, so two more fill the three open ones, and the next is refused although nine closed
// cells are empty.
TEST_F(Storehouse, AnArrivingGoodRestsAfterHalfASecond) {
  EntityStorehouse house;
  house.Start();
  ASSERT_TRUE(house.mCells.AddItem(kCarrot));
  house.Update(0.3f);
  EXPECT_FLOAT_EQ(house.mCells.mCells[0].mProgress, 0.3f);
  EXPECT_EQ(house.mCells.mCells[0].mRate, 1.0f);
  house.Update(0.3f);
  EXPECT_FLOAT_EQ(house.mCells.mCells[0].mProgress, 0.5f);
  EXPECT_EQ(house.mCells.mCells[0].mRate, 0.0f);
  ASSERT_TRUE(house.mCells.AddItem(kCarrot));
  ASSERT_TRUE(house.mCells.AddItem(kCarrot));
  // A step of zero seconds moves no unit, but it lets the house bring mFull up to date with the
  // goods just added.
  house.Update(0.0f);
  EXPECT_EQ(house.mFull, 1) << "level 0 opens three cells";
  EXPECT_FALSE(house.mCells.AddItem(kCarrot));
}

// Usable bytes as a level save holds them: the open rows give the level
// back; anything else is no storehouse this game writes.
struct UsableCase {
  const char* name;
  // Must hold twelve entries, because the test reads them by cell number without checking the
  // size.
  std::vector<uint8_t> usable;
  int level;  // -1: a mismatch
};

class StorehouseUsable : public Storehouse, public testing::WithParamInterface<UsableCase> {};

// The saved house gets its usable bytes written straight into the cells, which allows patterns
// that no level produces. The loading house holds a different good in cell 0, so it is plain
// afterwards whether its cells were replaced or kept.
TEST_P(StorehouseUsable, OpenRowsGiveTheLevelBackOrAMismatch) {
  const UsableCase& c = GetParam();
  EntityStorehouse saved;
  saved.Start();
  ASSERT_TRUE(saved.mCells.PutItem(kCarrot));
  for (std::size_t i = 0; i < 12; ++i) saved.mCells.mCells[i].mUsable = c.usable[i];
  const std::vector<uint8_t> bytes = Record(saved);

  EntityStorehouse house;
  house.Start();
  ASSERT_TRUE(house.mCells.PutItem(kCarrot + 1));
  Orvik::BinaryReader reader(bytes.data(), bytes.size());
  house.Load(reader);
  // For a mismatch the reader must be marked as failed and nothing may be half applied: level,
  // goods and open cells all stay as Start() and PutItem() left them.
  if (c.level < 0) {
    EXPECT_TRUE(reader.Failed());
    EXPECT_EQ(house.mUpgrade, 0);
    EXPECT_EQ(house.mCells.mCells[0].mGood, kCarrot + 1) << "the cells stay as they were";
    for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ(house.mCells.mCells[i].mUsable, i < 3 ? 1 : 0);
    return;
  }
  EXPECT_TRUE(reader.Ok());
  EXPECT_EQ(house.mUpgrade, c.level);
  EXPECT_EQ(house.mCells.mCells[0].mGood, kCarrot);
  EXPECT_EQ(Record(house), bytes);
}

// Opens the first cells in number order, so a multiple of three gives whole rows from the top. The
// argument may not exceed 12, the size of the list.
std::vector<uint8_t> Usable(std::size_t open) {
  std::vector<uint8_t> usable(12, 0);
  for (std::size_t i = 0; i < open; ++i) usable[i] = 1;
  return usable;
}

// The level is the number of open rows less one: nine open cells are three rows, so level 2.
// Counting open cells is not enough, since the last case has six of them just as TwoRows does, but
// with a closed row between.
const UsableCase kUsableCases[] = {
    {"OneRow", Usable(3), 0},
    {"TwoRows", Usable(6), 1},
    {"ThreeRows", Usable(9), 2},
    {"AllRows", Usable(12), 3},
    {"NoRow", Usable(0), -1},
    {"PartOfARow", Usable(4), -1},
    {"TwoCells", Usable(2), -1},
    {"AGapInTheTopRow", {1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, -1},
    {"AnOpenRowBelowAClosedOne", {1, 1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0}, -1},
};

INSTANTIATE_TEST_SUITE_P(Records, StorehouseUsable, testing::ValuesIn(kUsableCases),
                         [](const testing::TestParamInfo<UsableCase>& info) { return std::string(info.param.name); });

// An upgrade's price belongs to the step that comes next: 400 to level 1, 800 to level 2, 2000 to
// level 3. The task is never handed to the house, yet it pays for the purchases, so it has to
// exist before any upgrade is asked for.
TEST_F(Storehouse, AContinuedLevelKeepsItsLevelAndAnUpgradeOnlyAdds) {
  LevelTaskInfo task;
  task.mMoney = 5000;
  EntityStorehouse played;
  played.mCost.mBoughtStep = 3;
  played.Start();
  EXPECT_EQ(played.GetUpgradePrice(), 400);
  ASSERT_TRUE(played.OnPanelElement("STOREHOUSE_UPGRADE"));
  EXPECT_EQ(played.GetUpgradePrice(), 800);
  ASSERT_TRUE(played.OnPanelElement("STOREHOUSE_UPGRADE"));
  EXPECT_EQ(task.mMoney, 5000 - 400 - 800);
  const std::vector<uint8_t> bytes = Record(played);

  EntityStorehouse house;
  // The bought step is not in the record, which holds cells only, so a rebuilt house must be given
  // it again or the third upgrade would be refused.
  house.mCost.mBoughtStep = 3;
  house.Start();
  Orvik::BinaryReader reader(bytes.data(), bytes.size());
  house.Load(reader);
  ASSERT_TRUE(reader.Ok());
  EXPECT_EQ(house.mUpgrade, 2);
  // The level found from the open rows also sets the price: two rows added to the first make level
  // 2, so the next step costs 2000 and not 400 again.
  EXPECT_EQ(house.GetUpgradePrice(), 2000);
  EXPECT_EQ(Record(house), bytes);
  ASSERT_TRUE(house.OnPanelElement("STOREHOUSE_UPGRADE"));
  EXPECT_EQ(house.mUpgrade, 3);
  for (const StoreCell& cell : house.mCells.mCells) EXPECT_EQ(cell.mUsable, 1);
  EXPECT_EQ(task.mMoney, 5000 - 400 - 800 - 2000);
  // Past the last step nothing is paid.
  EXPECT_FALSE(house.OnPanelElement("STOREHOUSE_UPGRADE"));
  EXPECT_EQ(task.mMoney, 5000 - 400 - 800 - 2000);
}

TEST_F(Storehouse, AnUpgradeWaitsForTheBoughtStepAndTheMoney) {
  LevelTaskInfo task;
  task.mMoney = 399;
  EntityStorehouse house;
  house.Start();
  EXPECT_FALSE(house.OnPanelElement("STOREHOUSE_UPGRADE")) << "not bought in the map shop";
  house.mCost.mBoughtStep = 1;
  // The price of the first step is 400 and the task holds 399. A refusal leaves the level at 0.
  EXPECT_FALSE(house.OnPanelElement("STOREHOUSE_UPGRADE")) << "one coin short";
  EXPECT_EQ(house.mUpgrade, 0);
  task.mMoney = 2000;
  EXPECT_TRUE(house.OnPanelElement("STOREHOUSE_UPGRADE"));
  EXPECT_EQ(house.mUpgrade, 1);
  EXPECT_EQ(house.mCells.mCells[5].mUsable, 1);
  // 2000 - 400 leaves 1600, enough for the 800 of the next step, so here it is the bought step
  // that holds the upgrade back.
  EXPECT_FALSE(house.OnPanelElement("STOREHOUSE_UPGRADE")) << "level 2 is not bought yet";
  EXPECT_EQ(task.mMoney, 1600);
}

// Whether there is anything to steal is decided by the open rows alone, while the theft itself
// chooses among the ready goods of all cells. The house is at level 0, so cell 4 lies in a closed
// row.
TEST_F(Storehouse, ThievesFindOnlyReadyGoodsInOpenRows) {
  EntityStorehouse house;
  house.Start();
  EXPECT_TRUE(house.NothingToSteal(0, 0, 0));
  house.mCells.mCells[4].mGood = kCarrot;  // a closed row
  EXPECT_TRUE(house.NothingToSteal(0, 0, 0));
  ASSERT_TRUE(house.mCells.PutItem(kCarrot));
  ASSERT_TRUE(house.mCells.PickItemAnimatedByNum(0));
  EXPECT_TRUE(house.NothingToSteal(0, 0, 0)) << "a unit on its way out";
  // The leaving carrot still holds cell 0, so this good goes to cell 1, in the open row.
  ASSERT_TRUE(house.mCells.PutItem(kCarrot + 1));
  EXPECT_FALSE(house.NothingToSteal(0, 0, 0));
  EXPECT_TRUE(house.Steal(1, 0, 0));
  // Once an open row has something, the closed rows are fair game too.
  const bool closedTaken = house.mCells.mCells[4].mGood == 0;
  // Either good may be taken, as the generator is not seeded. If cell 4 was emptied, the good in
  // cell 1 can still be stolen; if cell 1 was, only the closed row holds anything and the house
  // again counts as having nothing. In both cases one kind of good remains.
  EXPECT_EQ(house.NothingToSteal(0, 0, 0), !closedTaken);
  EXPECT_EQ(house.mCells.GetItemCounts().size(), 1u);
}

// Columns 7 and 8 lie on both sides of the change: from 8 on the door is on the right and the
// house mirrored. Start() works this out, so the column has to be set before it. The flag's
// rectangle is 75 wide on either side, from 200 - 70 or from 200 + 120.
TEST_F(Storehouse, DoorSideFlagAndThiefPlaceFollowTheColumn) {
  for (int32_t column : {7, 8}) {
    EntityStorehouse house;
    house.mPos = Orvik::Vector2(200.0f, 300.0f);
    house.mCol = column;
    house.mRow = 5;
    house.Start();
    const bool right = column >= 8;
    EXPECT_EQ(house.mDoorSide, right ? 1 : 0);
    EXPECT_EQ(house.mMirrored, right ? 1 : 0);
    EXPECT_EQ(house.mFlagRect.left, right ? 130.0f : 320.0f);
    EXPECT_EQ(house.mFlagRect.right, right ? 205.0f : 395.0f);
    TargetCell thief;
    ASSERT_TRUE(house.GetTargetCell(&thief, 50));
    // A thief goes to one column left of the house's own when the door is on the right, and two
    // columns right of it otherwise. A worker's target stays at the column itself.
    EXPECT_EQ(thief.i, right ? column - 1 : column + 2);
    TargetCell worker;
    ASSERT_TRUE(house.GetTargetCell(&worker, 0));
    EXPECT_EQ(worker.i, column);

    // The flag: hovered as 2, its click selects nothing.
    const float flagX = (house.mFlagRect.left + house.mFlagRect.right) / 2.0f;
    EXPECT_TRUE(house.HitTest(Orvik::Vector2(flagX, 200.0f)));
    EXPECT_EQ(house.mHover, 2);
    EXPECT_FALSE(house.OnClick());
    EXPECT_EQ(house.mClicked, -1);
    // The hover left by the flag is cleared, so the 1 that follows can only come from the second
    // hit test.
    house.ResetHover();
    EXPECT_TRUE(house.HitTest(Orvik::Vector2(260.0f, 250.0f)));
    EXPECT_EQ(house.mHover, 1);
    EXPECT_FALSE(house.HitTest(Orvik::Vector2(260.0f, 321.0f)));
  }
  EntityStorehouse placed;
  placed.mCol = 12;
  // Column 12 alone would give side 1. Start() derives the side only when none has been set, so
  // this 0 must be kept as a chosen value and not be taken for a missing one.
  placed.mDoorSide = 0;
  placed.Start();
  EXPECT_EQ(placed.mDoorSide, 0) << "a door side from the level stays";
}

TEST_F(Storehouse, FullShowsTheArrowUntilAUnitLeaves) {
  EntityStorehouse house;
  house.Start();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(house.mCells.PutItem(kCarrot));
  house.mCells.mCells[3].mUsable = 0;
  house.Update(0.1f);
  EXPECT_EQ(house.mFull, 1);
  ASSERT_TRUE(house.mCells.PickItemAnimatedByNum(1));
  house.Update(0.1f);
  EXPECT_EQ(house.mFull, 1) << "the leaving unit's cell is not free yet";
  house.Update(0.5f);
  house.Update(0.0f);
  EXPECT_EQ(house.mFull, 0);
}

// The demo storehouse: its art loads and draws at every level, mirrored
// or not, without a report.
TEST(StorehouseDemo, LoadsAndDrawsItsArt) {
  // The world, the costs and the registry are declared before the houses, so they outlive each
  // house built in the loop.
  TestSupport::DrawableWorld world;
  world.mFiles.AddSearchPath(std::filesystem::path(MEDIA_DIR).string());
  TableCost costs;
  SaveLoadManager registry;
  for (uint8_t side : {0, 1}) {
    EntityStorehouse house;
    house.mPos = Orvik::Vector2(300.0f, 400.0f);
    // The side is set before Load() and Start(), and both must respect it: the pillar's mirroring
    // is compared with it below.
    house.mDoorSide = side;
    house.Load();
    house.Start();
    ASSERT_NE(house.mHouse, nullptr);
    for (Orvik::AnimatedSprite* sprite : {house.mFoundation, house.mRoof, house.mLock}) {
      ASSERT_NE(sprite, nullptr);
      // Four frames, as many as there are levels from 0 to 3.
      EXPECT_EQ(sprite->mFrames.size(), 4u);
    }
    ASSERT_NE(house.mFlag, nullptr);
    EXPECT_EQ(house.mFlag->mFrames.size(), 20u);
    ASSERT_NE(house.mPillar, nullptr);
    EXPECT_EQ(house.mPillar->mMirrorH, side);
    for (uint16_t level = 0; level <= 3; ++level) {
      house.mUpgrade = level;
      // Forty steps of 0.1 give each level four seconds, long enough for the flag's once-a-second
      // chance to come up several times while the house is drawn.
      for (int i = 0; i < 40; ++i) {
        house.Update(0.1f);
        house.Draw();
      }
    }
    EXPECT_LE(house.mSwing.frame, 20.0f);
  }
  EXPECT_EQ(world.mReports.Count(), 0u);
}

// The flag swings on the level's clock: a frame that draws the storehouse
// takes no chance from the game's one random stream and moves no swing, so
// a level plays the same whether its frames are drawn or not.
TEST(StorehouseDemo, TheFlagSwingsWithTheClockNotThePicture) {
  TestSupport::DrawableWorld world;
  world.mFiles.AddSearchPath(std::filesystem::path(MEDIA_DIR).string());
  TableCost costs;
  SaveLoadManager registry;
  EntityStorehouse house;
  house.mPos = Orvik::Vector2(300.0f, 400.0f);
  house.Load();
  house.Start();
  // 0.9 seconds stay short of the full second at which the swing takes its chance, so the timer
  // has a value that drawing could disturb.
  house.Update(0.9f);
  Orvik::SeedRand(7);
  for (int i = 0; i < 50; ++i) house.Draw();
  // After the same seed the first number must come out equal. Had any of the fifty draws used one,
  // this would be a later number of the sequence.
  const int next = Orvik::Rand();
  Orvik::SeedRand(7);
  EXPECT_EQ(next, Orvik::Rand()) << "drawing drew a chance";
  EXPECT_FLOAT_EQ(house.mSwing.timer, 0.9f) << "drawing moved the swing";
  // A second of the clock: the swing's chance comes.
  int chances = 0;
  // Each turn steps past a full second and so brings one chance. Seeding by the turn makes the
  // sequence the same on each run, and the limit of 50 ends the loop if no swing ever starts.
  for (int second = 0; second < 50 && house.mSwing.kind == 0; ++second) {
    Orvik::SeedRand(static_cast<uint32_t>(second));
    house.Update(1.05f);
    ++chances;
  }
  EXPECT_NE(house.mSwing.kind, 0) << "no swing in " << chances << " seconds";
}

// The developer key's purchases go round the offered goods, lowest first;
// a refused one passes none over.
class Offers : public LevelShell {
 public:
  // Two goods are offered for ever, since the turn wraps round: turns 0 to 4 give 95, 114, 95,
  // 114, 95.
  bool GetOfferedGood(std::size_t turn, uint8_t& good) const override {
    static constexpr uint8_t kGoods[] = {95, 114};
    good = kGoods[turn % 2];
    return true;
  }
};

TEST_F(Storehouse, TheDeveloperBuysTheOfferedGoodsInTurn) {
  Offers offers;
  LevelShell& before = _GetLevelShell();
  // The shell is a global pointer to an object local to this test, so the former one must be put
  // back before the test ends. The checks in between are all of the kind that carries on after a
  // failure, so the last line is reached.
  SetLevelShell(&offers);
  LevelTaskInfo task;
  EntityStorehouse house;
  house.mPos = Orvik::Vector2(128.0f, 280.0f);
  house.Load();
  // Level 1 opens six cells, enough for the five purchases; level 0 would hold only three. Start()
  // is not called, as it would set the level back to 0.
  house.mUpgrade = 1;
  house.UpdateUsable();
  task.mMoney = 0;
  EXPECT_FALSE(house.BuyOfferedGood()) << "no money";
  task.mMoney = 10000;
  for (int k = 0; k < 5; ++k) EXPECT_TRUE(house.BuyOfferedGood()) << k;
  auto counts = house.mCells.GetItemCounts();
  // Five purchases beginning with 95 give three of it and two of 114. Had the refused purchase
  // used up a turn, they would begin with 114 and the counts would be the other way round.
  EXPECT_EQ(counts[95], 3);
  EXPECT_EQ(counts[114], 2);
  EXPECT_LT(task.mMoney, 10000);
  SetLevelShell(&before);
}

}  // namespace
