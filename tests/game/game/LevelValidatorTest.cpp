// The level rules as one table: a small level that keeps them all, and one
// change per case that breaks one rule (or keeps them, for the cases the
// loader accepts) with the cell the problem names.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/game/LevelFile.h"
#include "game/game/LevelValidator.h"
#include "game/records/TypeEntity.h"

namespace {

// Writes one code into either layer, the ground or the objects, replacing what the cell held. The
// cases below use code 0 to empty a cell. The column and row go straight to CellIndex, so both
// must lie inside the field.
void Put(LevelFile::Grid& grid, int column, int row, uint16_t code) { grid[CellIndex(column, row)] = code; }

// Grass floors on rows 13 and 19 of Bk01; the yard on row 19: entry arrow,
// storehouse, shop, five queue places, exit arrow; a mill on row 13 whose
// worker starts active; a rope down from the upper floor.
LevelFile SmallLevel() {
  LevelFile level;
  // Both floors run the full width of the field, so a case can cut one by clearing a single ground
  // cell, as CounterCutOff does at column 2.
  for (int column = 0; column < kFieldColumns; ++column) {
    Put(level.mGround, column, 13, 181);
    Put(level.mGround, column, 19, 182);
  }
  Put(level.mObjects, 0, 19, TE_BUYERS_ENTRY);
  Put(level.mObjects, 1, 19, TE_STOREHOUSE);
  Put(level.mObjects, 3, 19, TE_SHOP);
  Put(level.mObjects, 4, 19, TE_SHOP);
  // Codes 79 to 83 land on columns 6 to 10. The fifth place, at column 10, is the one most queue
  // cases move or overwrite.
  for (int p = 0; p < 5; ++p) Put(level.mObjects, 6 + p, 19, static_cast<uint16_t>(79 + p));
  Put(level.mObjects, 15, 19, TE_BUYERS_EXIT);
  // A plot is four cells side by side in one row, here columns 2 to 5. The worker goes above the
  // fourth of them, at column 5, row 12.
  for (int column = 2; column <= 5; ++column) Put(level.mObjects, column, 13, TE_MILL);
  Put(level.mObjects, 5, 12, TE_WORKER_ACTIVE);
  // This replaces the grass at column 8 with the plank the rope hangs from. The rope then fills
  // rows 14 to 18 and ends just above the lower floor on row 19.
  Put(level.mGround, 8, 13, 66);
  for (int row = 14; row <= 18; ++row) Put(level.mObjects, 8, row, TE_ROPE);
  // Nine is the fewest buyers accepted: dropping one gives the "buyers" problem, while a tenth
  // with a valid code is fine.
  level.mBuyers = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  level.mGoals[0] = {20, 1000};
  return level;
}

// One change to the small level and the single problem it must cause. Column and row stay -1 for
// rules about the whole level, and they are compared like any other cell, so the validator must
// report -1,-1 for those.
struct RuleCase {
  std::string name;
  std::function<void(LevelFile&)> change;
  std::string rule;  // empty: the level stays valid
  int column = -1;
  int row = -1;
  // True when the loader must refuse the level. False when the problem may appear only in the full
  // list, not among the refusals.
  bool refusal = true;
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

// Joins the problems as rule@column,row with "!" after a refusal, for example "buyers@-1,-1! " or
// "plot@5,13 ". An empty list gives "none", so comparing with "none" also shows the unexpected
// problems on failure.
std::string Show(const std::vector<LevelProblem>& problems) {
  std::string text;
  for (const LevelProblem& p : problems)
    text += p.rule + "@" + std::to_string(p.column) + "," + std::to_string(p.row) + (p.refusal ? "!" : "") + " ";
  return text.empty() ? "none" : text;
}

// The base for the table: as the unchanged level has no problems, whatever a case reports comes
// from its own change.
TEST(LevelValidator, TheSmallLevelKeepsEveryRule) {
  EXPECT_EQ(Show(LevelValidator::All(SmallLevel())), "none");
}

class LevelRules : public testing::TestWithParam<RuleCase> {};

TEST_P(LevelRules, NameTheRuleAndTheCell) {
  const RuleCase& c = GetParam();
  LevelFile level = SmallLevel();
  c.change(level);
  const std::vector<LevelProblem> all = LevelValidator::All(level);
  const std::vector<LevelProblem> refusals = LevelValidator::Refusals(level);
  // A change that is accepted must leave the full list empty, advice as well as refusals, so the
  // search for a named problem is skipped.
  if (c.rule.empty()) {
    EXPECT_EQ(Show(all), "none");
    return;
  }
  bool found = false;
  for (const LevelProblem& p : all) {
    // Other problems are let through, since one change may break several rules. Only the rule and
    // cell that the case names have to be present.
    if (p.rule != c.rule || p.column != c.column || p.row != c.row) continue;
    found = true;
    EXPECT_EQ(p.refusal, c.refusal);
    EXPECT_FALSE(p.text.empty());
  }
  EXPECT_TRUE(found) << "want " << c.rule << "@" << c.column << "," << c.row << ", got " << Show(all);
  // The refusals are searched by rule name alone, without the cell. A case with refusal set to
  // false therefore fails if that rule turns up anywhere in the refusals.
  bool refused = false;
  for (const LevelProblem& p : refusals) {
    EXPECT_TRUE(p.refusal);
    refused = refused || p.rule == c.rule;
  }
  EXPECT_EQ(refused, c.refusal) << Show(refusals);
}

// Builds a change that sets one object cell. The lambda copies its arguments because it runs long
// after this call has returned.
auto Obj(int column, int row, uint16_t code) {
  return [=](LevelFile& l) { Put(l.mObjects, column, row, code); };
}

std::vector<RuleCase> RuleCases() {
  return {
      // What the loader refuses.
      {"EightBuyers", [](LevelFile& l) { l.mBuyers.pop_back(); }, "buyers"},
      {"ABuyerCodeZeroIsNoBuyer", [](LevelFile& l) { l.mBuyers[4] = 0; }, "buyers"},
      {"QueueCodeBesideNoFloor",
       [](LevelFile& l) {
         // Moves the fifth queue place to row 16, where neither its own row nor the row below has
         // a floor, so only four places count. A sixth code with no floor leaves five good places
         // and is not a refusal.
         Put(l.mObjects, 10, 19, 0);
         Put(l.mObjects, 10, 16, TE_BUYERS_QUEUE1 + 4);
       },
       "queue", 10, 16},
      {"TwoQueueCodesOfOnePlaceStillFive", Obj(10, 19, 82), ""},
      {"SixthQueueCodeBesideNoFloor", Obj(3, 5, 81), "queue-floor", 3, 5, false},
      {"QueueCodeAboveAFloorCounts",
       [](LevelFile& l) {
         // On row 18 the place has the lower floor directly beneath it, and that is enough to
         // count.
         Put(l.mObjects, 10, 19, 0);
         Put(l.mObjects, 10, 18, TE_BUYERS_QUEUE1 + 4);
       },
       ""},
      {"NoEntryArrow", Obj(0, 19, 0), "arrows"},
      {"NoExitArrow", Obj(15, 19, 0), "arrows"},
      {"NoStorehouse", Obj(1, 19, 0), "storehouse"},
      {"StorehouseOnARopeTopIsNoStorehouse",
       [](LevelFile& l) {
         // The plank code with a rope in the cell below turns the storehouse cell into a rope top,
         // so the level no longer has a storehouse.
         Put(l.mGround, 1, 19, 66);
         Put(l.mObjects, 1, 20, TE_ROPE);
       },
       "storehouse"},
      {"ShopOfOneCell", Obj(4, 19, 0), "shop"},
      {"ThiefOutsideTheField", [](LevelFile& l) { l.mThieves.push_back({0, 30, 16, 3}); }, "thief-cell", 16, 3},
      {"ThiefBelowTheField", [](LevelFile& l) { l.mThieves.push_back({1, 0, 2, 26}); }, "thief-cell", 2, 26},
      {"ThiefOnTheLastCell", [](LevelFile& l) { l.mThieves.push_back({1, 0, 15, 25}); }, "thief-floor", 15, 25, false},
      {"ThiefOnAFloor", [](LevelFile& l) { l.mThieves.push_back({1, 0, 9, 19}); }, ""},
      {"GoalCode21", [](LevelFile& l) { l.mGoals[3] = {21, 5}; }, "goal-code"},
      {"GoalAmountOf2To31", [](LevelFile& l) { l.mGoals[1] = {3, 0x80000000u}; }, "goal-amount"},
      {"GoalAmountJustBelow2To31", [](LevelFile& l) { l.mGoals[1] = {3, 0x7fffffffu}; }, ""},
      {"AmountOfNoGoal", [](LevelFile& l) { l.mGoals[1] = {0, 0xffffffffu}; }, ""},
      {"OfferedCode21", [](LevelFile& l) { l.mOffered = {3, 21}; }, "offered-code"},
      {"OfferedCodesUpTo20", [](LevelFile& l) { l.mOffered = {0, 1, 20}; }, ""},
      {"BuyerCode15", [](LevelFile& l) { l.mBuyers.push_back(15); }, "buyer-code"},
      {"BuyerCode14", [](LevelFile& l) { l.mBuyers.push_back(14); }, ""},
      {"MoneyOf2To31", [](LevelFile& l) { l.mMoney = 0x80000000u; }, "money"},
      {"MoneyJustBelow2To31", [](LevelFile& l) { l.mMoney = 0x7fffffffu; }, ""},
      {"AnimLayer4", [](LevelFile& l) { l.mAnims.push_back({"Flag", 0, 0, 0, 4}); }, "anim-layer"},
      {"AnimLayerNegativeInTheFile", [](LevelFile& l) { l.mAnims.push_back({"Flag", 0, 0, 0, 0xffffffffu}); },
       "anim-layer"},
      {"AnimLayer3", [](LevelFile& l) { l.mAnims.push_back({"Flag", 0, 0, 1, 3}); }, ""},
      // Each record used to sort the whole list again: 20,000 froze the load.
      {"TwentyThousandAnims", [](LevelFile& l) { l.mAnims.assign(20000, {"Flag", 0, 0, 0, 1}); }, "anim-count"},
      {"AnimsOnePerCell", [](LevelFile& l) { l.mAnims.assign(kFieldCells, {"Flag", 0, 0, 0, 1}); }, ""},
      // What only the authoring tool holds a source to.
      {"Background4", [](LevelFile& l) { l.mBackground = 4; }, "background", -1, -1, false},
      {"PlotOfThree", Obj(2, 13, 0), "plot", 3, 13, false},
      {"PlotWithAGap",
       [](LevelFile& l) {
         // The mill cells become 2, 3, 5 and 6: still four in number but not adjacent. The problem
         // names the last of them, column 6.
         Put(l.mObjects, 4, 13, 0);
         Put(l.mObjects, 6, 13, TE_MILL);
       },
       "plot", 6, 13, false},
      {"PlotOfTwoKinds", Obj(2, 13, 30), "plot", 5, 13, false},
      {"PlotOverTwoRows",
       [](LevelFile& l) {
         // Read row by row, the four mill cells are now (14,10), (3,13), (4,13) and (5,13). The
         // problem names the last one.
         Put(l.mObjects, 2, 13, 0);
         Put(l.mObjects, 5, 12, 0);
         Put(l.mObjects, 14, 10, TE_MILL);
       },
       "plot", 5, 13, false},
      {"OnlyTheFourthPlotCellCounts",
       [](LevelFile& l) {
         // The first three cells get the filler code while column 5 keeps the mill, which alone
         // decides the kind. An unrelated code in the first cell, as in PlotOfTwoKinds, is a
         // problem.
         for (int column = 2; column <= 4; ++column) Put(l.mObjects, column, 13, TE_PLOT_FIRST);
       },
       ""},
      {"PlotForSale",
       [](LevelFile& l) {
         for (int column = 2; column <= 5; ++column) Put(l.mObjects, column, 13, 65);
       },
       ""},
      {"GardenPair",
       [](LevelFile& l) {
         // A garden takes two cells of the same code. Here the worker stands above the second cell
         // and the door is below the first, and both markers are accepted.
         Put(l.mObjects, 10, 13, TE_GARDEN);
         Put(l.mObjects, 11, 13, TE_GARDEN);
         Put(l.mObjects, 11, 12, TE_WORKER_ACTIVE);
         Put(l.mObjects, 10, 14, TE_DOOR_SIDE);
       },
       ""},
      {"GardenOfOneCell", Obj(10, 13, 5), "garden-pair", 10, 13, false},
      {"GardenOfThreeCells",
       [](LevelFile& l) {
         for (int column = 10; column <= 12; ++column) Put(l.mObjects, column, 13, 7);
       },
       "garden-pair", 10, 13, false},
      {"GardenOfTwoCodes",
       [](LevelFile& l) {
         // Two neighbouring cells with different garden codes do not form a pair, so the first is
         // reported as standing alone.
         Put(l.mObjects, 10, 13, TE_GARDEN);
         Put(l.mObjects, 11, 13, 6);
       },
       "garden-pair", 10, 13, false},
      {"WorkerMarkerAboveThePlotsFirstCell", Obj(2, 12, 69), "marker-69", 2, 12, false},
      {"WorkerMarkerOnItsOwn", Obj(12, 5, 69), "marker-69", 12, 5, false},
      {"DoorMarkerBelowTheStorehouseRightNeighbour", Obj(2, 20, 78), ""},
      {"DoorMarkerAboveThePlotsFirstCell", Obj(2, 12, 78), ""},
      {"DoorMarkerAboveThePlotsSecondCell", Obj(3, 12, 78), "marker-78", 3, 12, false},
      {"DoorMarkerBesideTheShop", Obj(3, 20, 78), "marker-78", 3, 20, false},
      {"RopeTopOnAnotherPlank", [](LevelFile& l) { Put(l.mGround, 8, 13, 65); }, "rope-anchor", 8, 13, false},
      {"RopeTopOnGrassIsNoRopeTop", [](LevelFile& l) { Put(l.mGround, 8, 13, 181); }, ""},
      {"RopeTopHidingACode", Obj(8, 13, 14), "anchor-code", 8, 13, false},
      {"SecondStorehouse", Obj(12, 19, 10), "one-storehouse", 12, 19, false},
      {"ShopOfThreeCells", Obj(5, 19, 17), "one-shop", 5, 19, false},
      {"SecondEntryArrow", Obj(14, 19, 2), "one-arrow", 14, 19, false},
      {"SecondExitArrowInScanOrder", Obj(11, 19, 3), "one-arrow", 15, 19, false},
      // The buyers' way from the entry arrow on the field as it is built.
      {"ExitArrowBeyondAGap", [](LevelFile& l) { Put(l.mGround, 14, 19, 0); }, "buyers-way", 15, 19, false},
      {"QueuePlaceUpAnUnboughtRope",
       [](LevelFile& l) {
         // The fifth place moves to the upper floor, which only the rope in column 8 joins to the
         // yard. The place has a floor, so the queue is complete, but the buyers cannot walk
         // there.
         Put(l.mObjects, 10, 19, 0);
         Put(l.mObjects, 10, 13, TE_BUYERS_QUEUE1 + 4);
       },
       "buyers-way", 10, 13, false},
      {"CounterCutOff", [](LevelFile& l) { Put(l.mGround, 2, 19, 0); }, "buyers-way", 4, 19, false},
  };
}

// The case names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(LevelValidator, LevelRules, testing::ValuesIn(RuleCases()),
                         [](const auto& info) { return info.param.name; });

// A default level breaks five refusal rules at once. The whole list is compared, so the number of
// texts and their order count as much as the wording.
TEST(LevelValidator, AnEmptyLevelIsRefusedWithTheGamesOwnTexts) {
  std::vector<std::string> texts;
  for (const LevelProblem& p : LevelValidator::Refusals(LevelFile{})) texts.push_back(p.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"Нужно добавить 9 покупателей", "Очередь для покупателей не полная",
                                             "На уровне не хватает указателей с покупателями",
                                             "На уровне не хватает склада", "На уровне не хватает магазина"}));
}

}  // namespace
