// The level built from files made in memory: the map scan, the queue, the
// thieves' starts, the save registry's order, hover, click and the win
// delay, the threaded loading, the save round trip, and files the loader
// refuses.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/InputManager.h"
#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
#include "engine/gui/FontManager.h"
#include "game/entity/EntityBuilding.h"
#include "game/entity/EntityGarden.h"
#include "game/entity/EntityManager.h"
#include "game/entity/EntityRope.h"
#include "game/game/GameField.h"
#include "game/game/Level.h"
#include "game/game/LevelTaskInfo.h"
#include "game/gui/Education.h"
#include "game/gui/EducationHolder.h"
#include "game/gui/GameGuiManager.h"
#include "game/gui/GamePanel.h"
#include "game/gui/StoreHouseGUI.h"
#include "game/main/Main.h"
#include "game/pers/Pers.h"
#include "game/pers/PersManager.h"
#include "game/pers/PersRunThief.h"
#include "game/pers/PersThiefManager.h"
#include "game/pers/ThiefBagList.h"
#include "game/records/GameInfo.h"
#include "game/records/SaveLoadManager.h"
#include "game/records/TableCost.h"
#include "game/records/TypeEntity.h"
#include "game/util/GameFlags.h"
#include "game/util/ProgressScreen.h"
#include "tests/game/game/LevelSketch.h"
#include "tests/support/ScopedCurrentDir.h"
#include "tests/support/LevelWorld.h"
#include "tests/support/ScriptedInput.h"

namespace {

using LevelTest::Cell;
using LevelTest::LevelSketch;
using Journal = std::vector<std::string>;

// What a level needs around it here: the shared world bare (files over the
// demo data, a render system and sprites, no managers: the cases see the
// level's own rules, and some bring the game's shell), the HUD, the mouse;
// every assertion report recorded. The case owns the level it builds, so
// that it goes before the shell the case made after the world.
struct HudWorld {
  // The scripted mouse and the lock flags are global and outlive a case, so the mouse is reset at
  // both ends and the flags are cleared at the end; otherwise one case's press or pause would
  // reach the next.
  HudWorld() { TestSupport::ScriptedInput::Reset(); }
  ~HudWorld() {
    gSelectLocked = false;
    gClickLocked = false;
    gGamePaused = false;
    TestSupport::ScriptedInput::Reset();
  }
  // Builds without calling Begin, so a case that goes on to Update calls Begin itself. The caller
  // must declare the result after this world, so that the level is destroyed first.
  std::unique_ptr<Level> Build(const LevelFile& file, uint16_t number = 1) {
    return TestSupport::BuildLevel(file, number, {.objects = false, .characters = false, .begin = false});
  }
  // Two polls, so the second frame's press is fresh or held.
  void Mouse(float x, float y, bool wasDown, bool down) {
    // Update runs once for each button state, as a press is told from a held button by comparing
    // two polls: up then down is a fresh press, down then down is a held one.
    TestSupport::ScriptedInput::MoveMouse(x, y);
    TestSupport::ScriptedInput::SetLeftButton(wasDown);
    input.Update();
    TestSupport::ScriptedInput::SetLeftButton(down);
    input.Update();
  }

  // The order of these members matters: they are built from the top and destroyed from the bottom,
  // so the directory is restored last, and the reference to the drawables is bound only after the
  // world that holds them.
  TestSupport::ScopedCurrentDir here;
  TestSupport::LevelWorld bare{TestSupport::LevelWorld::Options{.managers = false}};
  TestSupport::DrawableWorld& world = bare.Drawables();
  GamePanel panel;
  Orvik::InputManager input;
};

// The objects of rows 0..8 and the rope's anchor points, in the entity
// manager's order: kind@column,row, then for sale or the upgrade, the door
// side when one was found, and whether the worker starts active.
std::string Describe(const Level& level) {
  // Objects come sorted by kind, not by where they stand, so an expected string lists a lower kind
  // first wherever its cell is.
  std::string out;
  for (const auto& [kind, e] : level.mEntityManager->mEntities) {
    // The sketch's own storehouse, shop and arrows stand below row 8 and would otherwise appear in
    // every expected string.
    if (e->mRow > 8 || kind == 1 || kind == 155) continue;
    out += std::to_string(kind) + "@" + std::to_string(e->mCol) + "," + std::to_string(e->mRow);
    const auto* garden = dynamic_cast<const EntityGarden*>(e);
    const auto* building = dynamic_cast<const EntityBuilding*>(e);
    // A plot for sale prints "sale" in place of its upgrade, so the upgrade of such a plot is not
    // checked by these strings.
    if ((garden && garden->mForSale) || (building && building->mForSale)) {
      out += " sale";
    } else if (garden || building) {
      out += " u" + std::to_string(e->mUpgrade);
    }
    if (e->mDoorSide != Entity::kNoDoorSide) out += " d" + std::to_string(e->mDoorSide);
    if (e->mWorker) out += e->mWorker->mIsActive ? " w+" : " w-";
    out += "; ";
  }
  // Uses the rope without a null check: a built level holds a rope entity even when it has no
  // points, and a case without points simply prints none.
  const auto* rope = dynamic_cast<const EntityRope*>(level.mEntityManager->GetByKind(TE_ROPE));
  for (const EntityRope::RopeTable& p : rope->mPoints)
    out += "rope " + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)) + "; ";
  return out;
}

// Cells and ground are laid over the sketch's own level, and expected is in the form Describe
// writes. An empty report means the build must raise none at all, not merely that none is looked
// at.
struct ScanCase {
  std::string name;
  std::vector<Cell> cells;
  std::vector<Cell> ground;
  std::string expected;
  std::string report;  // a report the case must raise, or none
};

class LevelScan : public testing::TestWithParam<ScanCase> {};

TEST_P(LevelScan, BuildsWhatTheCellsSay) {
  const ScanCase& c = GetParam();
  HudWorld w;
  LevelSketch sketch;
  sketch.Objects(c.cells);
  for (const Cell& g : c.ground) sketch.Ground(g.i, g.j, g.code);
  auto level = w.Build(sketch.file);
  EXPECT_EQ(Describe(*level), c.expected);
  if (c.report.empty()) {
    // The streamed text is evaluated only when the check fails, that is when there is at least one
    // report, so taking the first one is in range.
    EXPECT_EQ(w.world.mReports.Count(), 0u) << w.world.mReports.Reports()[0];
  } else {
    // Exactly one report, so that the expected one cannot hide a second.
    EXPECT_EQ(w.world.mReports.Count(), 1u);
    EXPECT_TRUE(w.world.mReports.Saw(c.report));
  }
  // Whatever the case adds, one storehouse, one shop and one of each arrow.
  for (uint8_t kind : {TE_BUYERS_ENTRY, TE_BUYERS_EXIT, TE_STOREHOUSE, TE_SHOP})
    EXPECT_EQ(level->mEntityManager->mEntities.count(kind), 1u) << int(kind);
  EXPECT_NE(level->GetStorehouse(), nullptr);
  EXPECT_NE(level->GetShop(), nullptr);
}

// Lays codes in neighbouring columns of one row: first 2, row 3 and four codes fill (2,3) to
// (5,3). It does not wrap at the row's end, so a plot that crosses into the next row needs its
// remaining cells added through With.
std::vector<Cell> Plot(int first, int row, std::vector<uint16_t> codes) {
  std::vector<Cell> cells;
  for (std::size_t k = 0; k < codes.size(); ++k) cells.push_back({first + static_cast<int>(k), row, codes[k]});
  return cells;
}

// Takes the first list by value and returns it extended, so calls can be nested and neither
// argument is changed.
std::vector<Cell> With(std::vector<Cell> cells, const std::vector<Cell>& more) {
  cells.insert(cells.end(), more.begin(), more.end());
  return cells;
}

// The report for a rope point whose floor above is some other tile. The point is still made, so
// the case expects both the rope and this text.
const std::string kWrongTile = "Веревка - не тот тайл";

// A garden needs two equal neighbouring cells and stands at the right one; code 4 is for sale, 5
// to 9 are upgrades 0 to 4. Buildings count four cells, and the fourth alone decides: codes run in
// fours from 25, first the sale, then upgrades 0 to 2, so 27 is kind 26 at upgrade 1 and 68 is
// kind 66 at upgrade 2. The count goes on from column 15 of row 2 to column 0 of row 3. Code 69
// above the object's own cell starts its worker active; 78 in the row above or below gives the
// door side.
INSTANTIATE_TEST_SUITE_P(
    Level, LevelScan,
    testing::ValuesIn(std::vector<ScanCase>{
        {"GardenPairAtItsRightCell", Plot(2, 2, {5, 5}), {}, "5@3,2 u0 w-; ", ""},
        {"ThreeGardenCellsMakeTwo", Plot(2, 2, {5, 5, 5}), {}, "5@3,2 u0 w-; 5@4,2 u0 w-; ", ""},
        {"UnequalGardenCellsMakeNone", Plot(2, 2, {5, 6}), {}, "", ""},
        {"GardenForSaleWithActiveGardener", With(Plot(2, 2, {4, 4}), {{3, 1, 69}}), {}, "5@3,2 sale w+; ", ""},
        {"GardenAtLevelFour", Plot(2, 2, {9, 9}), {}, "5@3,2 u4 w-; ", ""},
        {"GardenDoorAtItsRightCell", With(Plot(2, 2, {5, 5}), {{3, 3, 78}}), {}, "5@3,2 u0 d0 w-; ", ""},
        {"GardenDoorAtItsLeftCell", With(Plot(2, 2, {5, 5}), {{2, 1, 78}}), {}, "5@3,2 u0 d1 w-; ", ""},
        {"MillFromTheFourthCell", Plot(2, 3, {25, 25, 25, 26}), {}, "26@5,3 u0 w-; ", ""},
        {"PlotForSale", Plot(2, 3, {29, 29, 29, 29}), {}, "30@5,3 sale w-; ", ""},
        {"LastKindAtUpgradeTwo", Plot(2, 3, {65, 66, 67, 68}), {}, "66@5,3 u2 w-; ", ""},
        {"PlotCounterRunsAcrossRows", With(Plot(13, 2, {25, 25, 25}), {{0, 3, 27}}), {}, "26@0,3 u1 w-; ", ""},
        {"BuildingWorkerActive", With(Plot(2, 3, {26, 26, 26, 26}), {{5, 2, 69}}), {}, "26@5,3 u0 w+; ", ""},
        {"BuildingDoorAtItsLastCell", With(Plot(2, 3, {26, 26, 26, 26}), {{5, 4, 78}}), {}, "26@5,3 u0 d0 w-; ", ""},
        {"BuildingDoorAtItsFirstCell", With(Plot(2, 3, {26, 26, 26, 26}), {{2, 2, 78}}), {}, "26@5,3 u0 d1 w-; ", ""},
        {"FirstStorehouseWins", {{3, 4, 10}}, {}, "10@3,4; ", ""},
        {"StorehouseDoorAtItsCell", {{3, 4, 10}, {3, 5, 78}}, {}, "10@3,4 d1; ", ""},
        {"StorehouseDoorAtTheRight", {{3, 4, 10}, {4, 3, 78}}, {}, "10@3,4 d0; ", ""},
        {"EveryWellCell", {{2, 2, 14}, {6, 5, 14}}, {}, "14@2,2; 14@6,5; ", ""},
        {"ThreeShopCellsMakeOneShop", Plot(2, 2, {17, 17, 17}), {}, "17@2,2; ", ""},
        {"FirstEntryArrowWins", {{4, 4, 2}}, {}, "2@4,4; ", ""},
        {"RopeAnchorOn66", {{6, 5, 1}}, {{6, 4, LevelTest::kRopeAnchor}}, "rope 384,74; ", ""},
        {"RopeAnchorOnAnotherFloor", {{6, 5, 1}}, {{6, 4, LevelTest::kPlank}}, "rope 384,74; ", kWrongTile},
        {"RopeAnchorBeforeItsOwnCode", {{6, 4, 14}, {6, 5, 1}}, {{6, 4, LevelTest::kRopeAnchor}}, "rope 384,74; ", ""},
        {"RopePointWithoutFloorAbove", {{6, 5, 1}}, {}, "", ""},
        {"MarkersAloneMakeNothing", {{2, 2, 69}, {3, 3, 78}, {4, 4, 1}, {5, 5, 100}}, {}, "", ""},
    }),
    [](const auto& info) { return info.param.name; });

TEST(Level, MarkersTheScanUsesAreCleared) {
  HudWorld w;
  LevelSketch sketch;
  sketch.Objects(With(Plot(2, 3, {26, 26, 26, 26}), {{5, 2, 69}}));
  auto level = w.Build(sketch.file);
  auto* field = dynamic_cast<GameField*>(level->Find("GameField"));
  // The worker's mark 69 stood here; once the scan has used it the cell must read as empty.
  EXPECT_EQ(field->GetObjectCode(5, 2), 0);
  EXPECT_EQ(field->GetObjectCode(8, 12), 0);  // a queue place
}

// Writes each place as (column,row) in the order the level keeps them, since that order is what
// the queue cases check.
std::string Queue(const Level& level) {
  std::string out;
  for (const PersManager::BuyersQue& q : level.mPersManager->mBuyersQue)
    out += "(" + std::to_string(q.i) + "," + std::to_string(q.j) + ")";
  return out;
}

TEST(Level, QueuePlacesGoByCodeThenRowAndStepOntoTheFloor) {
  HudWorld w;
  LevelSketch sketch;
  // The sketch brings a full queue of its own, which would mix with the five codes placed here.
  sketch.ClearQueue();
  // 80 above 79 is still the second place; 82 stands over the floor of row
  // 12, 83 below the floor of row 14.
  sketch.Objects({{2, 12, 80}, {9, 14, 79}, {3, 12, 81}, {4, 11, 82}, {5, 15, 83}});
  auto level = w.Build(sketch.file);
  // Code 79 in row 14 comes first although the scan meets 80 in row 12 earlier. 82 at (4,11) moves
  // down to (4,12), and 83 at (5,15) moves up to (5,14).
  EXPECT_EQ(Queue(*level), "(9,14)(2,12)(3,12)(4,12)(5,14)");
  EXPECT_EQ(w.world.mReports.Count(), 0u);
}

TEST(Level, AQueueCodeBesideNoFloorGivesNoPlace) {
  HudWorld w;
  LevelSketch sketch;
  // Takes away the sketch's fifth place and puts a code in row 5, where there is no floor to step
  // onto; the four places left must be kept and the short queue reported.
  sketch.Object(12, 12, 0);
  sketch.Object(12, 5, 83);
  auto level = w.Build(sketch.file);
  EXPECT_EQ(Queue(*level), "(8,12)(9,12)(10,12)(11,12)");
  EXPECT_TRUE(w.world.mReports.Saw("Очередь для покупателей не полная"));
}

TEST(Level, AThiefStartsWhereItsRecordSaysWithItsBush) {
  HudWorld w;
  LevelSketch sketch;
  // The last two numbers are the column and row of the start, the first two go along as they are:
  // {3, 7, 4, 6} becomes the start {4, 6, 3, 7}, with the bush at column 4, row 6.
  sketch.file.mThieves = {LevelFile::Thief{3, 7, 4, 6}};
  // Something has to stand right below the start, or the check that the cell is freed would pass
  // on a cell that was empty all along.
  sketch.Object(4, 7, 78);
  auto level = w.Build(sketch.file);
  const PersThiefManager& thieves = *level->mPersManager->mThiefManager;
  ASSERT_EQ(thieves.mStartShelfList.size(), 1u);
  EXPECT_EQ(thieves.mStartShelfList.front(), (PersThiefManager::ThiefStart{4, 6, 3, 7}));
  const Entity* bush = level->mEntityManager->GetByKind(TE_THIEF_BUSH);
  ASSERT_NE(bush, nullptr);
  EXPECT_EQ(bush->mId, 0);
  EXPECT_EQ(bush->mCol, 4);
  EXPECT_EQ(bush->mRow, 6);
  ASSERT_EQ(thieves.mThieves.size(), 1u);
  // The thief exists as soon as the level is built but waits inactive.
  EXPECT_FALSE(thieves.mThieves[0]->mIsActive);
  // The cell below the start is freed for the thief.
  EXPECT_EQ(dynamic_cast<GameField*>(level->Find("GameField"))->GetObjectCode(4, 7), 0);
  // The bush, the storehouse, the shop's two shelves are what thieves may
  // go for.
  ASSERT_EQ(thieves.mTargets.size(), 4u);
  EXPECT_EQ(thieves.mTargets[0].entity, bush);
  // One shop gives two targets, told apart only by the side, 1 and 2.
  EXPECT_EQ(thieves.mTargets[2].entity, thieves.mTargets[3].entity);
  EXPECT_EQ(thieves.mTargets[2].side, 1);
  EXPECT_EQ(thieves.mTargets[3].side, 2);
}

TEST(Level, GoalsCupTimesMoneyBuyersAndBackgroundReachTheGoals) {
  HudWorld w;
  LevelSketch sketch;
  sketch.file.mBackground = 7;
  // Fills the fourth goal slot and leaves others as they are; the two goals expected below are
  // this one and the sketch's own, so unused slots must make no goal.
  sketch.file.mGoals[3] = LevelFile::Goal{1, 12};
  sketch.file.mBuyers.push_back(1);  // a kind already there
  sketch.file.mBuyers.push_back(0);  // skipped
  auto level = w.Build(sketch.file, 4);
  const LevelTaskInfo& task = *level->mTaskInfo;
  EXPECT_EQ(task.mLevel, 4);
  EXPECT_EQ(task.mBackgroundType, 7u);
  // The background type goes to the goals only; the field keeps 0.
  EXPECT_EQ(dynamic_cast<GameField*>(level->Find("GameField"))->mBackgroundType, 0);
  EXPECT_EQ(task.mMoney, 50);
  EXPECT_EQ(task.mGoldMinutes, 2);
  EXPECT_EQ(task.mSilverMinutes, 4);
  ASSERT_EQ(task.mGoals.size(), 2u);
  // The sketch's nine buyers are of nine kinds. The repeated kind 1 adds a tenth character but no
  // tenth kind, and code 0 adds neither.
  EXPECT_EQ(task.mBuyerKinds.size(), 9u);
  EXPECT_EQ(level->mPersManager->mPersList.size(), 10u);  // a skipped code makes nobody
  EXPECT_EQ(w.panel.mGoalPending, std::vector<bool>(2, true));
  // The HUD's list counts characters, so the repeated kind appears in it twice.
  EXPECT_EQ(w.panel.mPersPanel->mKinds.size(), 10u);
}

TEST(Level, AFirstPlayStartsTheLevelsTutorialLastInTheSaveAndOffersTheGoods) {
  HudWorld w;
  Orvik::FontManager fonts;  // the tips' windows
  // The shell comes after the world and before the level, so that on the way out the level goes
  // first, while the shell it uses is still there.
  Main main;
  LevelSketch sketch;
  auto level = w.Build(sketch.file, 1);
  Education* tutorial = main.mEducation->mEducation;
  ASSERT_NE(tutorial, nullptr);
  EXPECT_EQ(tutorial->mFileName, "Education1.lua");
  // The registry points at the very object the shell holds, so saving reads the running tutorial
  // and not a copy of it.
  EXPECT_EQ(level->mSaveLoadManager->GetTutorial(), tutorial);
  auto* store = dynamic_cast<StoreHouseGUI*>(main.GetGameGuiManager()->Get(GMT_STORE_HOUSE));
  EXPECT_EQ(store->mOfferedGoods, (std::map<uint8_t, int32_t>{{84, 1}, {113, 1}}));
  EXPECT_EQ(w.world.mReports.Count(), 0u) << w.world.mReports.Reports()[0];
}

TEST(Level, ALevelPlayedBeforeDropsTheTutorial) {
  HudWorld w;
  Main main;
  main.mGameInfo->mLevelsCompleted = 3;
  // Starts a tutorial by hand, so there is something to drop; without this line the final check
  // would hold even if the build did nothing.
  main.mEducation->Start(true, "Education1.lua", 0);
  LevelSketch sketch;
  auto level = w.Build(sketch.file, 2);
  EXPECT_EQ(main.mEducation->mEducation, nullptr);
}

// A save decides the tutorial of the level it continues, whatever the
// progress says: a played level is given its tutorial and a first play's
// taken away; a level with no tutorial has none to give.
TEST(Level, ASaveGivesTheLevelItsTutorialOrTakesItAway) {
  HudWorld w;
  Orvik::FontManager fonts;
  Main main;
  // Three completed levels make level 1 a played one, so the build gives it no tutorial and
  // SetTutorial has to bring it.
  main.mGameInfo->mLevelsCompleted = 3;
  LevelSketch sketch;
  auto level = w.Build(sketch.file, 1);
  ASSERT_EQ(level->mSaveLoadManager->GetTutorial(), nullptr);
  EXPECT_TRUE(level->SetTutorial(true));
  Education* tutorial = main.mEducation->mEducation;
  ASSERT_NE(tutorial, nullptr);
  EXPECT_EQ(tutorial->mFileName, "Education1.lua");
  EXPECT_EQ(level->mSaveLoadManager->GetTutorial(), tutorial);
  EXPECT_TRUE(level->SetTutorial(false));
  EXPECT_EQ(main.mEducation->mEducation, nullptr);
  // The registry must let go together with the holder, or the next save would go through a pointer
  // to a destroyed tutorial.
  EXPECT_EQ(level->mSaveLoadManager->GetTutorial(), nullptr);
  // Needed before the next build: assigning alone would construct the second level while the first
  // is still alive, and both would claim the single LevelTaskInfo.
  level.reset();
  level = w.Build(sketch.file, 5);
  // Level 5 has no tutorial, so asking for one returns false and starts nothing.
  EXPECT_FALSE(level->SetTutorial(true));
  EXPECT_EQ(main.mEducation->mEducation, nullptr);
  EXPECT_EQ(w.world.mReports.Count(), 0u) << w.world.mReports.Reports()[0];
}

// The children and the draw list, as the level's owners find them.
TEST(Level, ChildrenInUpdateOrderAndTheLayeredDrawList) {
  HudWorld w;
  LevelSketch sketch;
  auto level = w.Build(sketch.file);
  // The names stand in the order the level holds its children. Get goes by place and Find by name,
  // so equal pointers tie each name to its place; a child that is moved or added changes this
  // list.
  const char* names[] = {"Background", "EntityTaskManager", "GameField", "EntityManager",
                         "PersManager", "MoneyAnimation", "ThiefBagList"};
  ASSERT_EQ(level->Count(), 7);
  for (int k = 0; k < 7; ++k)
    EXPECT_EQ(level->BlankList::Get(static_cast<uint16_t>(k)), level->Find(names[k])) << names[k];
}

// The save registry holds the level's objects in the order the level built
// them, and the entity ids follow the entity manager's insertions.
TEST(Level, RegistrationOrderAndIds) {
  HudWorld w;
  LevelSketch sketch;
  // One thief, a garden, a building and a well, so that each branch below has something to print.
  sketch.file.mThieves = {LevelFile::Thief{1, 0, 12, 2}};
  sketch.Objects(With(Plot(2, 2, {5, 5}), With(Plot(2, 3, {26, 26, 26, 26}), {{8, 4, 14}})));
  auto level = w.Build(sketch.file);
  std::string order;
  // Prints one word for each object in registry order: the managers by name, characters as p and
  // kind, entities as e with type code and id.
  for (SaveLoadObject* object : level->mSaveLoadManager->GetObjects()) {
    if (dynamic_cast<LevelTaskInfo*>(object)) {
      order += "task ";
    } else if (dynamic_cast<PersManager*>(object)) {
      order += "characters ";
    } else if (dynamic_cast<PersThiefManager*>(object)) {
      order += "thieves ";
    } else if (dynamic_cast<ThiefBagList*>(object)) {
      order += "bags ";
    } else if (auto* pers = dynamic_cast<Pers*>(object)) {
      order += "p" + std::to_string(pers->mKind) + " ";
    } else if (auto* entity = dynamic_cast<Entity*>(object)) {
      order += "e" + std::to_string(entity->mTypeCode) + "#" + std::to_string(entity->mId) + " ";
    }
  }
  // Registering and numbering are separate: e1 is registered before the garden but has id 8,
  // because it enters the entity manager last. The garden's beds never enter it, so both print id
  // 0, and they come between the garden and its worker p5. p139 to p147 are the nine buyers.
  EXPECT_EQ(order,
            "task characters thieves bags p136 e155#0 p139 p140 p141 p142 p143 p144 p145 p146 p147 e1#8 "
            "e5#1 e0#0 e0#0 p5 e26#2 p26 e14#3 e2#4 e10#5 e17#6 e3#7 ")
      << "a garden's two beds follow it";
}

// The pointer's place, the button at two successive polls and the state before the frame, then
// what must be hovered, selected and shown in the HUD after one update.
struct PointerCase {
  std::string name;
  float x;
  float y;
  bool wasDown;
  bool down;
  int lock;  // 0 none, 1 select, 2 click, 3 paused
  bool houseSelected;
  bool shopSelectable;
  std::string hovered;
  std::string selected;
  uint16_t panel;
};

class LevelPointer : public testing::TestWithParam<PointerCase> {};

// The storehouse (0,300)-(200,500) and the shop (100,400)-(300,700) overlap
// and the shop reaches into the HUD's strip; the HUD shows sub-panel 4.
TEST_P(LevelPointer, HoverAndSelection) {
  const PointerCase& c = GetParam();
  HudWorld w;
  LevelSketch sketch;
  auto level = w.Build(sketch.file);
  Entity* house = level->mEntityManager->GetByKind(TE_STOREHOUSE);
  Entity* shop = level->mEntityManager->GetByKind(TE_SHOP);
  shop->mSelectable = c.shopSelectable;
  level->Begin();
  // Starting lays the objects' areas out; these overlap on purpose.
  house->mRect = Orvik::Rect(0, 300, 200, 500);
  shop->mRect = Orvik::Rect(100, 400, 300, 700);
  // Comes before SetCurrent(4), since a selection can change the sub-panel itself; the other way
  // round the starting panel would not be sure to be 4.
  if (c.houseSelected) level->SetSelected(house);
  w.panel.SetCurrent(4);
  // The locks go on last, after the level has started and the house is selected, so that they act
  // on the tested frame alone.
  gSelectLocked = c.lock == 1;
  gClickLocked = c.lock == 2;
  gGamePaused = c.lock == 3;
  w.Mouse(c.x, c.y, c.wasDown, c.down);
  EXPECT_TRUE(level->Update(0.02f));
  // Anything hovered or selected besides these two prints "other", so a wrong object fails the
  // case and is not mistaken for none.
  auto name = [&](const Clickable* x) -> std::string {
    return x == house ? "house" : x == shop ? "shop" : x ? "other" : "none";
  };
  std::string hovered = "none";
  for (Clickable* x : level->mClickables)
    if (x->mHover == 1) hovered = name(x);
  EXPECT_EQ(hovered, c.hovered);
  EXPECT_EQ(name(level->mSelected), c.selected);
  EXPECT_EQ(w.panel.mCurrentPanel, c.panel);
}

// (150,450) lies in both areas, (50,350) only in the storehouse and (150,690) only in the shop,
// within the HUD's strip, where hovering works but a press does nothing. A press on empty field
// drops the selection and sets panel 0. An unselectable shop lets both hover and press through to
// the storehouse behind it. With any of the three locks nothing is hovered and the selection
// stays.
INSTANTIATE_TEST_SUITE_P(
    Level, LevelPointer,
    testing::ValuesIn(std::vector<PointerCase>{
        {"OverlapHoversTheShopBeforeTheStorehouse", 150, 450, false, false, 0, false, true, "shop", "none", 4},
        {"StorehouseAlone", 50, 350, false, false, 0, false, true, "house", "none", 4},
        {"FreshPressSelects", 150, 450, false, true, 0, false, true, "shop", "shop", 5},
        {"HeldButtonKeepsTheSelection", 150, 450, true, true, 0, true, true, "shop", "house", 4},
        {"PressOnEmptyFieldClears", 800, 100, false, true, 0, true, true, "none", "none", 0},
        {"PressOnTheHudStripChangesNothing", 150, 690, false, true, 0, true, true, "shop", "house", 4},
        {"UnselectableShopIsPassedOver", 150, 450, false, true, 0, false, false, "house", "house", 4},
        {"SelectLocked", 150, 450, false, true, 1, true, true, "none", "house", 4},
        {"ClickLocked", 150, 450, false, true, 2, true, true, "none", "house", 4},
        {"Paused", 150, 450, false, true, 3, true, true, "none", "house", 4},
    }),
    [](const auto& info) { return info.param.name; });

TEST(Level, ASelectionThatIsNoLongerSelectableIsDropped) {
  HudWorld w;
  LevelSketch sketch;
  auto level = w.Build(sketch.file);
  level->Begin();
  Entity* house = level->mEntityManager->GetByKind(TE_STOREHOUSE);
  level->SetSelected(house);
  // Marked as clicked by hand, so the -1 below shows that Update also resets the mark when it
  // drops the selection.
  house->mClicked = 1;
  house->mSelectable = 0;
  EXPECT_TRUE(level->Update(0.02f));
  EXPECT_EQ(level->mSelected, nullptr);
  EXPECT_EQ(house->mClicked, -1);
  // Only what the level holds can be selected.
  struct Stranger : Clickable {
    void ChangeGui() override {}
    void OnPanelButton() override {}
  } stranger;
  // The shop is selected first on purpose: a refused stranger must clear the selection, and not
  // just leave the earlier one standing.
  level->SetSelected(level->mEntityManager->GetByKind(TE_SHOP));
  level->SetSelected(&stranger);
  EXPECT_EQ(level->mSelected, nullptr);
}

TEST(Level, TheStatisticsWindowOpensASecondOfUnlockedPlayAfterTheWin) {
  HudWorld w;
  Main main;
  LevelSketch sketch;
  auto level = w.Build(sketch.file);
  level->Begin();
  // Declares the win directly, without meeting goals, so that only the delay after it is tested.
  level->mTaskInfo->mComplete = 1;
  EXPECT_TRUE(level->Update(0.6f));
  gClickLocked = true;
  EXPECT_TRUE(level->Update(0.6f));
  gClickLocked = false;
  EXPECT_FLOAT_EQ(level->mWinDelay, 0.6f);
  EXPECT_NE(main.GetGameGuiManager()->GetCurrentId(), GMT_LEVEL_STATISTICS);
  // 0.6 + 0.4 makes exactly one second, which is not yet enough; the next 0.05 passes it, the
  // window opens and Update returns false.
  EXPECT_TRUE(level->Update(0.4f));
  EXPECT_FALSE(level->Update(0.05f));
  EXPECT_EQ(main.GetGameGuiManager()->GetCurrentId(), GMT_LEVEL_STATISTICS);
  // The clock ran while the clicks were locked, not the win delay.
  EXPECT_FLOAT_EQ(level->mTaskInfo->mTime, 1.65f);
}

TEST(Level, PausedClockStandsStill) {
  HudWorld w;
  LevelSketch sketch;
  auto level = w.Build(sketch.file);
  level->Begin();
  level->Update(0.5f);
  gGamePaused = true;
  // An equal second frame under pause: had it counted, the clock would show 1.0.
  level->Update(0.5f);
  EXPECT_FLOAT_EQ(level->mTaskInfo->mTime, 0.5f);
}

// Notes each reported share as a whole percentage, and the thread that drew it. Both go into
// variables of the case, by reference, because the level makes and keeps the screen itself; they
// have to outlive LoadList.
class RecordingScreen : public ProgressScreen {
 public:
  RecordingScreen(Journal& journal, std::thread::id& thread) : mJournal(journal), mThread(thread) {}
  void DrawProgress(float p) override {
    // Adds a half before cutting, so 2/7, which is 28.57 percent, is noted as 29.
    mJournal.push_back(std::to_string(static_cast<int>(p * 100 + 0.5f)));
    mThread = std::this_thread::get_id();
  }
  Journal& mJournal;
  std::thread::id& mThread;
};

TEST(Level, LoadListReportsEachChildOnTheLoaderThread) {
  HudWorld w;
  Orvik::FontManager fonts;  // the coins' amounts
  LevelSketch sketch;
  auto level = w.Build(sketch.file);
  Journal journal;
  std::thread::id thread;
  // The level calls this to get its screen, which is how the case can see the progress without a
  // real one being drawn.
  level->mMakeLoadScreen = [&] { return std::make_unique<RecordingScreen>(journal, thread); };
  level->LoadList();
  // From 14 on, the steps are sevenths, one for each of the seven children: 1/7 is 14, 2/7 is 29,
  // up to 100. The closing 100 is drawn once more, so a new child changes this whole list.
  EXPECT_EQ(journal, (Journal{"0", "2", "14", "29", "43", "57", "71", "86", "100", "100"}));
  // An id that was never set would differ from this thread's too; the journal above has already
  // shown that the screen did draw.
  EXPECT_NE(thread, std::this_thread::get_id());
  // By the time LoadList returns the thread has ended and both flags are back, so nothing touches
  // the journal while it is read.
  EXPECT_EQ(gLoading, 0);
  EXPECT_FALSE(level->mLoader.IsRunning());
  EXPECT_FALSE(Orvik::gLoaderBusy);
}

// Saves everything registered into one buffer, so two levels' states can be compared as plain
// bytes.
std::vector<uint8_t> SaveAll(Level& level) {
  Orvik::BinaryWriter writer;
  level.mSaveLoadManager->SaveAll(writer);
  return writer.Bytes();
}

// Save mid-level, continue from the same file, save again: the same bytes.
TEST(Level, SaveContinueSaveGivesTheSameBytes) {
  TableCost costs;  // a record's upgrade is checked against its kind's steps
  LevelSketch sketch;
  sketch.file.mThieves = {LevelFile::Thief{1, 0, 12, 2}};
  sketch.Objects(With(Plot(2, 2, {5, 5}), With(Plot(2, 3, {26, 26, 26, 27}), {{8, 4, 14}})));
  // Kept outside the block, as the first world and its level must be gone before the second pair
  // is built.
  std::vector<uint8_t> saved;
  {
    HudWorld w;
    auto level = w.Build(sketch.file);
    level->Begin();
    level->Update(12.5f);
    // The level starts with 50, so the save holds the 77 that is checked after loading.
    level->mTaskInfo->AddMoney(27);
    Entity* building = level->mEntityManager->GetByKind(TE_MILL);
    // From here on values are changed that a fresh level does not have: orders, an active worker
    // at another cell, an occupied queue place. A field left out of loading would then differ in
    // the second save.
    building->mOrders = {89, 90};
    building->mWorker->SetActive(true);
    building->mWorker->SetIJ(5, 3);
    level->mPersManager->mBuyersQue[1].occupied = 1;
    saved = SaveAll(*level);
  }
  HudWorld w;
  auto level = w.Build(sketch.file);
  level->Begin();
  Orvik::BinaryReader reader(saved.data(), saved.size());
  ASSERT_TRUE(level->mSaveLoadManager->LoadAll(reader));
  // Every byte has to be used up; a remainder would mean that writing and reading disagree on some
  // record's length.
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(level->mTaskInfo->mMoney, 77);
  EXPECT_EQ(level->mEntityManager->GetByKind(TE_MILL)->mOrders.size(), 2u);
  // Compares the whole state at once, including what the checks above do not name.
  EXPECT_EQ(SaveAll(*level), saved);
}

// The save comes from a level with a garden and is loaded into one with a building instead. The
// two registries hold different objects, so LoadAll must return false and not read one object's
// bytes into another.
TEST(Level, ASaveOfAnotherLevelIsAMismatch) {
  LevelSketch other;
  other.Objects(Plot(2, 2, {5, 5}));
  std::vector<uint8_t> saved;
  {
    HudWorld w;
    auto level = w.Build(other.file);
    saved = SaveAll(*level);
  }
  HudWorld w;
  LevelSketch sketch;
  sketch.Objects(Plot(2, 3, {26, 26, 26, 26}));
  auto level = w.Build(sketch.file);
  Orvik::BinaryReader reader(saved.data(), saved.size());
  EXPECT_FALSE(level->mSaveLoadManager->LoadAll(reader));
}

// Turns a sketch into the contents of a level file. The string is built from a range, so zero
// bytes inside the data do not end it early.
std::string Bytes(const LevelFile& file) {
  Orvik::BinaryWriter writer;
  file.Write(writer);
  return std::string(writer.Bytes().begin(), writer.Bytes().end());
}

struct RefusalCase {
  std::string name;
  std::string bytes;  // "lev98.lev"; empty: no file
  std::string report;
};

class LevelRefusal : public testing::TestWithParam<RefusalCase> {};

// A refused file must leave no half-built level: no children, no entity manager, nothing to click.
// The level is made directly here, so that Load itself can be seen to return false.
TEST_P(LevelRefusal, LeavesAnEmptyLevel) {
  const RefusalCase& c = GetParam();
  HudWorld w;
  // With empty bytes no file is written at all, which is the case of the missing file.
  if (!c.bytes.empty()) w.world.Write("lev98.lev", c.bytes);
  Level level;
  EXPECT_FALSE(level.Load(98));
  EXPECT_TRUE(w.world.mReports.Saw(c.report)) << (w.world.mReports.Count() ? w.world.mReports.Reports()[0] : "");
  EXPECT_EQ(level.Count(), 0);
  EXPECT_EQ(level.mEntityManager, nullptr);
  EXPECT_TRUE(level.mClickables.empty());
  // The goals are registered when the level is constructed, before any file is read, so one entry
  // remains even after a refusal.
  EXPECT_EQ(level.mSaveLoadManager->GetCount(), 1u);  // the goals only
}

// Each case spoils a sound sketch in one way, so the report can only come from that: eight buyers
// where nine are asked for, the shop's cell (5,11) emptied, or the last five bytes cut off. It
// runs before any case has a world, so it may only build data.
std::vector<RefusalCase> RefusalCases() {
  LevelSketch few;
  few.file.mBuyers.resize(8);
  LevelSketch noShop;
  noShop.Object(5, 11, 0);
  const std::string whole = Bytes(LevelSketch().file);
  return {
      {"Missing", "", "lev98.levfile not found! (Level::Load)"},
      {"CutShort", whole.substr(0, whole.size() - 5), "lev98.lev"},
      {"EightBuyers", Bytes(few.file), "Нужно добавить 9 покупателей"},
      {"NoShop", Bytes(noShop.file), "На уровне не хватает магазина"},
  };
}

INSTANTIATE_TEST_SUITE_P(Level, LevelRefusal, testing::ValuesIn(RefusalCases()),
                         [](const auto& info) { return info.param.name; });

// The counterpart of the refusals: the same sketch, unspoiled, goes through the file and loads.
// The number is padded to two digits, so 3 is looked up as "lev03.lev".
TEST(Level, AGoodFileLoads) {
  HudWorld w;
  w.world.Write("lev03.lev", Bytes(LevelSketch().file));
  Level level;
  EXPECT_TRUE(level.Load(3));
  EXPECT_EQ(level.Count(), 7);
  EXPECT_EQ(w.world.mReports.Count(), 0u) << w.world.mReports.Reports()[0];
}

}  // namespace

namespace {

// The parameter is the number of a level read from the demo data; no file is written for it, so a
// number whose file is absent there fails at Load.
class ShippedLevel : public testing::TestWithParam<int> {};

// Every shipped level loads without a report and has what a level needs.
TEST_P(ShippedLevel, LoadsWhole) {
  HudWorld w;
  Level level;
  ASSERT_TRUE(level.Load(static_cast<uint16_t>(GetParam())));
  EXPECT_EQ(w.world.mReports.Count(), 0u) << w.world.mReports.Reports()[0];
  for (uint8_t kind : {TE_BUYERS_ENTRY, TE_BUYERS_EXIT, TE_STOREHOUSE, TE_SHOP})
    EXPECT_EQ(level.mEntityManager->mEntities.count(kind), 1u) << int(kind);
  // Five is a full queue; a level with fewer places would also have raised the report about it.
  EXPECT_EQ(level.mPersManager->mBuyersQue.size(), 5u);
  EXPECT_GE(level.mTaskInfo->mBuyerKinds.size(), 1u);
}

// A level added to the demo data is tested only once its number is listed here.
INSTANTIATE_TEST_SUITE_P(Level, ShippedLevel, testing::Values(1, 2, 5, 6, 7),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
