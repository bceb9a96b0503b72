#include "game/game/LevelValidator.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/game/FieldGrid.h"
#include "game/game/GameField.h"
#include "game/game/IJ.h"
#include "game/game/LevelCodes.h"

namespace {

constexpr uint8_t kLastGoodCode = 20;
constexpr uint8_t kLastBuyerCode = 14;
constexpr uint32_t kLastAnimLayer = 3;
// More animated pieces than the field has cells would cover it several
// times over: no level shows that many, and a file that claims it only
// makes the load crawl.
constexpr std::size_t kMaxAnimBackgrounds = static_cast<std::size_t>(kFieldCells);
// Money and goal amounts are signed 32-bit values in the level.
constexpr uint32_t kMoneyLimit = 0x80000000u;
constexpr uint8_t kLastBackground = 3;

bool InRange(uint16_t value, uint16_t low, uint16_t high) { return value >= low && value <= high; }

int BuildingKindOfPlot(uint16_t code) { return BuildingKindFromPlot(static_cast<uint8_t>(code - TE_PLOT_FIRST)); }

// The object and ground grids as the loader sees them.
class Cells {
 public:
  explicit Cells(const LevelFile& level) : mLevel(level) {}

  uint16_t Code(int column, int row) const { return LevelFile::At(mLevel.mObjects, column, row); }
  uint16_t Ground(int column, int row) const { return LevelFile::At(mLevel.mGround, column, row); }
  int Floor(int column, int row) const {
    return GameField::FloorTypeOf(Ground(column, row), GameField::NormaliseBackground(mLevel.mBackground));
  }
  // The cell above a rope point, standing on a plank without a climb, holds
  // the rope's top; the loader tests this before the cell's own code.
  bool IsAnchor(int column, int row) const {
    return Code(column, row + 1) == TE_ROPE && Floor(column, row) == 2 &&
           GameField::ClimbTypeOf(Ground(column, row)) == 0;
  }

 private:
  const LevelFile& mLevel;
};

// What the loader's map scan builds, followed cell by cell in its order.
struct ScanResult {
  bool storehouse = false;
  IJ storehouseCell;
  bool shop = false;
  bool entry = false;
  bool exit = false;
  std::vector<IJ> anchors;
  std::vector<IJ> gardens;    // the right cell of each pair
  std::vector<IJ> buildings;  // the fourth cell of each plot
  std::vector<LevelProblem> plotProblems;
  int queuePlaces = 0;
  std::vector<IJ> queueWithoutFloor;
  // Where the buyers go: the queue places as the loader moves them, the
  // counter (the shop's right cell) and both arrows.
  std::vector<IJ> queueCells;
  IJ counter{-1, -1};
  IJ entryCell{-1, -1};
  IJ exitCell{-1, -1};
};

LevelProblem Problem(std::string rule, std::string text, int column, int row, bool refusal) {
  return LevelProblem{std::move(rule), std::move(text), column, row, refusal};
}

LevelProblem Authoring(std::string rule, std::string text, const IJ& cell) {
  return Problem(std::move(rule), std::move(text), cell.i, cell.j, false);
}

ScanResult Scan(const Cells& cells) {
  ScanResult result;
  std::vector<IJ> plot;  // plot cells counted since the last building
  for (int row = 0; row < kFieldRows; ++row) {
    for (int column = 0; column < kFieldColumns; ++column) {
      const IJ cell{column, row};
      if (cells.IsAnchor(column, row)) {
        result.anchors.push_back(cell);
        continue;
      }
      const uint16_t code = cells.Code(column, row);
      if (code == TE_STOREHOUSE) {
        if (!result.storehouse) result.storehouseCell = cell;
        result.storehouse = true;
      } else if (InRange(code, TE_GARDEN_FOR_SALE, TE_GARDEN_LAST)) {
        if (cells.Code(column - 1, row) == code) result.gardens.push_back(cell);
      } else if (InRange(code, TE_PLOT_FIRST, TE_PLOT_LAST)) {
        plot.push_back(cell);
        if (plot.size() < 4) continue;
        // Only the fourth cell's code decides the building; the other three
        // must be its row neighbours of the same kind, or the counter has
        // strayed across the map.
        for (int k = 0; k < 3; ++k) {
          const IJ expected{column - 3 + k, row};
          if (!(plot[static_cast<std::size_t>(k)] == expected) ||
              BuildingKindOfPlot(cells.Code(expected.i, expected.j)) != BuildingKindOfPlot(code)) {
            result.plotProblems.push_back(
                Authoring("plot", "a plot is four cells of one building in one row, read left to right", cell));
            break;
          }
        }
        result.buildings.push_back(cell);
        plot.clear();
      } else if (code == TE_SHOP) {
        if (cells.Code(column - 1, row) == TE_SHOP && !result.shop) result.counter = cell;
        if (cells.Code(column - 1, row) == TE_SHOP) result.shop = true;
      } else if (code == TE_BUYERS_ENTRY) {
        if (!result.entry) result.entryCell = cell;
        result.entry = true;
      } else if (code == TE_BUYERS_EXIT) {
        if (!result.exit) result.exitCell = cell;
        result.exit = true;
      }
    }
  }
  if (!plot.empty()) {
    result.plotProblems.push_back(
        Authoring("plot", "plot cells left over: a plot is four cells in one row", plot.front()));
  }

  for (int pass = 0; pass < kBuyersQueuePlaces; ++pass) {
    for (int row = 0; row < kFieldRows; ++row) {
      for (int column = 0; column < kFieldColumns; ++column) {
        if (cells.Code(column, row) != TE_BUYERS_QUEUE1 + pass) continue;
        if (cells.Floor(column, row) != 0 || cells.Floor(column, row + 1) != 0 || cells.Floor(column, row - 1) != 0) {
          ++result.queuePlaces;
          const int placeRow = cells.Floor(column, row) != 0       ? row
                               : cells.Floor(column, row + 1) != 0 ? row + 1
                                                                    : row - 1;
          result.queueCells.push_back(IJ{column, placeRow});
        } else {
          result.queueWithoutFloor.push_back(IJ{column, row});
        }
      }
    }
  }
  return result;
}

void AddRefusals(const LevelFile& level, const ScanResult& scan, std::vector<LevelProblem>& problems) {
  int buyers = 0;
  for (uint8_t code : level.mBuyers) buyers += code != 0 ? 1 : 0;
  if (buyers < kBuyersNeeded) problems.push_back(Problem("buyers", "Нужно добавить 9 покупателей", -1, -1, true));
  if (scan.queuePlaces < kBuyersQueuePlaces) {
    const IJ cell = scan.queueWithoutFloor.empty() ? IJ{-1, -1} : scan.queueWithoutFloor.front();
    problems.push_back(Problem("queue", "Очередь для покупателей не полная", cell.i, cell.j, true));
  }
  if (!scan.entry || !scan.exit) {
    problems.push_back(Problem("arrows", "На уровне не хватает указателей с покупателями", -1, -1, true));
  }
  if (!scan.storehouse) problems.push_back(Problem("storehouse", "На уровне не хватает склада", -1, -1, true));
  if (!scan.shop) problems.push_back(Problem("shop", "На уровне не хватает магазина", -1, -1, true));

  for (const LevelFile::Thief& thief : level.mThieves) {
    if (!IsInField(thief.column, thief.row)) {
      problems.push_back(Problem("thief-cell", "a thief starts outside the field", thief.column, thief.row, true));
    }
  }
  for (const LevelFile::Goal& goal : level.mGoals) {
    if (goal.code > kLastGoodCode) {
      problems.push_back(Problem("goal-code", "goal good code " + std::to_string(goal.code) + " is above 20", -1, -1, true));
    }
    // The goal keeps its amount as a signed 32-bit count: above that it
    // would start below zero and never be met.
    if (goal.code != 0 && goal.amount >= kMoneyLimit) {
      problems.push_back(Problem("goal-amount",
                                 "goal amount " + std::to_string(goal.amount) + " does not fit a signed 32-bit value",
                                 -1, -1, true));
    }
  }
  for (uint8_t code : level.mOffered) {
    if (code > kLastGoodCode) {
      problems.push_back(Problem("offered-code", "offered good code " + std::to_string(code) + " is above 20", -1, -1, true));
    }
  }
  for (uint8_t code : level.mBuyers) {
    if (code > kLastBuyerCode) {
      problems.push_back(Problem("buyer-code", "buyer code " + std::to_string(code) + " is above 14", -1, -1, true));
    }
  }
  if (level.mMoney >= kMoneyLimit) {
    problems.push_back(Problem("money", "starting money does not fit a signed 32-bit value", -1, -1, true));
  }
  if (level.mAnims.size() > kMaxAnimBackgrounds) {
    problems.push_back(Problem("anim-count",
                               std::to_string(level.mAnims.size()) + " animated backgrounds, more than the " +
                                   std::to_string(kMaxAnimBackgrounds) + " a level can show",
                               -1, -1, true));
  }
  for (const LevelFile::AnimBackground& anim : level.mAnims) {
    if (anim.layer > kLastAnimLayer) {
      problems.push_back(
          Problem("anim-layer", "animated background " + anim.name + " is on a layer above 3", -1, -1, true));
    }
  }
}

bool Contains(const std::vector<IJ>& cells, const IJ& cell) {
  for (const IJ& c : cells)
    if (c == cell) return true;
  return false;
}

// The cells whose upper or lower neighbour the scan reads a door marker from.
std::vector<IJ> DoorTestedCells(const ScanResult& scan) {
  std::vector<IJ> tested;
  if (scan.storehouse) {
    tested.push_back(scan.storehouseCell);
    tested.push_back({scan.storehouseCell.i + 1, scan.storehouseCell.j});
  }
  for (const IJ& g : scan.gardens) {
    tested.push_back(g);
    tested.push_back({g.i - 1, g.j});
  }
  for (const IJ& b : scan.buildings) {
    tested.push_back(b);
    tested.push_back({b.i - 3, b.j});
  }
  return tested;
}

// The cells a character reaches from the start on the field as it is
// built: floors, and the climbing columns that are there from the start
// (a rope point waits to be bought).
std::vector<bool> Reachable(const Cells& cells, const IJ& start) {
  std::vector<bool> reached(kFieldCells, false);
  const auto passable = [&](int column, int row) {
    if (!IsInField(column, row)) return false;
    if (cells.Floor(column, row) != 0) return true;
    const uint16_t code = cells.Code(column, row);
    if (code == 0) return false;
    return code != TE_ROPE || GameField::ClimbTypeOf(cells.Ground(column, row)) != 0;
  };
  if (!passable(start.i, start.j)) return reached;
  std::vector<IJ> open{start};
  reached[CellIndex(start.i, start.j)] = true;
  while (!open.empty()) {
    const IJ cell = open.back();
    open.pop_back();
    for (const IJ next : {IJ{cell.i + 1, cell.j}, IJ{cell.i - 1, cell.j}, IJ{cell.i, cell.j + 1}, IJ{cell.i, cell.j - 1}}) {
      if (!passable(next.i, next.j) || reached[CellIndex(next.i, next.j)]) continue;
      reached[CellIndex(next.i, next.j)] = true;
      open.push_back(next);
    }
  }
  return reached;
}

void AddBuyersWay(const Cells& cells, const ScanResult& scan, std::vector<LevelProblem>& problems) {
  if (!scan.entry) return;
  const std::vector<bool> reached = Reachable(cells, scan.entryCell);
  std::vector<IJ> wanted = scan.queueCells;
  if (scan.shop) wanted.push_back(scan.counter);
  if (scan.exit) wanted.push_back(scan.exitCell);
  for (const IJ& cell : wanted) {
    if (reached[CellIndex(cell.i, cell.j)]) continue;
    problems.push_back(Authoring(
        "buyers-way", "the buyers cannot walk here from the entry arrow on the field as it is built", cell));
  }
}

void AddAuthoringRules(const LevelFile& level, const Cells& cells, const ScanResult& scan,
                       std::vector<LevelProblem>& problems) {
  AddBuyersWay(cells, scan, problems);
  if (level.mBackground > kLastBackground) {
    problems.push_back(Problem("background", "background is not 0..3", -1, -1, false));
  }
  problems.insert(problems.end(), scan.plotProblems.begin(), scan.plotProblems.end());
  // Even with five places elsewhere, a queue code with no floor at hand is
  // dropped without a word.
  for (const IJ& cell : scan.queueWithoutFloor) {
    problems.push_back(Authoring("queue-floor", "a queue place needs a floor on, below or above its cell", cell));
  }

  // A thief comes out of his bush onto a floor, or he could never walk.
  for (const LevelFile::Thief& thief : level.mThieves) {
    if (IsInField(thief.column, thief.row) && cells.Floor(thief.column, thief.row) == 0) {
      problems.push_back(Authoring("thief-floor", "a thief starts where there is no floor", IJ{thief.column, thief.row}));
    }
  }

  for (const IJ& anchor : scan.anchors) {
    if (cells.Ground(anchor.i, anchor.j) != kRopeAnchorGround) {
      problems.push_back(Authoring("rope-anchor", "Веревка - не тот тайл", anchor));
    }
    const uint16_t code = cells.Code(anchor.i, anchor.j);
    // Code 1 there is the top of the run itself, which the rope builds from.
    if (code != 0 && code != TE_ROPE) {
      problems.push_back(Authoring("anchor-code", "a rope's top cell hides its own code " + std::to_string(code), anchor));
    }
  }

  const std::vector<IJ> doorTested = DoorTestedCells(scan);
  int storehouses = 0, shopCells = 0, entries = 0, exits = 0;
  for (int row = 0; row < kFieldRows; ++row) {
    for (int column = 0; column < kFieldColumns; ++column) {
      const IJ cell{column, row};
      const uint16_t code = cells.Code(column, row);
      if (InRange(code, TE_GARDEN_FOR_SALE, TE_GARDEN_LAST) && cells.Code(column - 1, row) != code) {
        // The first cell of a run: exactly two equal codes make a garden.
        int run = 1;
        while (cells.Code(column + run, row) == code) ++run;
        if (run != 2) problems.push_back(Authoring("garden-pair", "a garden is two equal cells side by side", cell));
      } else if (code == TE_WORKER_ACTIVE) {
        const IJ below{column, row + 1};
        if (!Contains(scan.gardens, below) && !Contains(scan.buildings, below)) {
          problems.push_back(Authoring(
              "marker-69", "69 belongs directly above a garden's right cell or a plot's fourth cell", cell));
        }
      } else if (code == TE_DOOR_SIDE) {
        if (!Contains(doorTested, {column, row + 1}) && !Contains(doorTested, {column, row - 1})) {
          problems.push_back(Authoring("marker-78", "78 belongs above or below a cell whose door side it sets", cell));
        }
      } else if (code == TE_STOREHOUSE && ++storehouses > 1) {
        problems.push_back(Authoring("one-storehouse", "a second storehouse cell", cell));
      } else if (code == TE_SHOP) {
        ++shopCells;
        const bool paired = cells.Code(column - 1, row) == TE_SHOP || cells.Code(column + 1, row) == TE_SHOP;
        if (shopCells > 2 || !paired) {
          problems.push_back(Authoring("one-shop", "the shop is exactly two cells side by side", cell));
        }
      } else if (code == TE_BUYERS_ENTRY && ++entries > 1) {
        problems.push_back(Authoring("one-arrow", "a second entry arrow", cell));
      } else if (code == TE_BUYERS_EXIT && ++exits > 1) {
        problems.push_back(Authoring("one-arrow", "a second exit arrow", cell));
      }
    }
  }
}

}  // namespace

std::vector<LevelProblem> LevelValidator::Refusals(const LevelFile& level) {
  const Cells cells(level);
  std::vector<LevelProblem> problems;
  AddRefusals(level, Scan(cells), problems);
  return problems;
}

std::vector<LevelProblem> LevelValidator::All(const LevelFile& level) {
  const Cells cells(level);
  const ScanResult scan = Scan(cells);
  std::vector<LevelProblem> problems;
  AddRefusals(level, scan, problems);
  AddAuthoringRules(level, cells, scan, problems);
  return problems;
}
