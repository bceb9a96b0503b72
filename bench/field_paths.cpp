// The path finder on a full 16 x 26 field: time per query for an open
// corner-to-corner walk, a serpentine through rows of walls, and a goal
// walled off so the whole field is searched in vain.
//
//   build/bench/bench_field_paths [queries]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/game/PathFinder.h"

namespace {

struct Case {
  const char* name;
  PathFinder finder;
};

void Open(PathFinder& finder) {
  finder.mGrid.fill(1);
  finder.mStart = {0, 0};
  finder.mGoal = {kFieldColumns - 1, kFieldRows - 1};
}

// Every odd row is a wall with one gap, at the right end and the left end in
// turn, so the way runs the full width of each row.
void Serpentine(PathFinder& finder) {
  finder.mGrid.fill(1);
  for (int row = 1; row < kFieldRows; row += 2) {
    const int gap = (row / 2) % 2 == 0 ? kFieldColumns - 1 : 0;
    for (int column = 0; column < kFieldColumns; ++column) {
      if (column != gap) finder.mGrid[CellIndex(column, row)] = 0;
    }
  }
  finder.mStart = {0, 0};
  finder.mGoal = {kFieldColumns - 1, kFieldRows - 1};
}

void WalledOff(PathFinder& finder) {
  finder.mGrid.fill(1);
  const IJ goal{kFieldColumns - 2, kFieldRows - 2};
  for (int dc = -1; dc <= 1; ++dc) {
    for (int dr = -1; dr <= 1; ++dr) {
      if (dc != 0 || dr != 0) finder.mGrid[CellIndex(goal.i + dc, goal.j + dr)] = 0;
    }
  }
  finder.mStart = {0, 0};
  finder.mGoal = goal;
}

}  // namespace

int main(int argc, char** argv) {
  const int queries = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20000;
  Case cases[] = {{"open corner to corner", {}}, {"serpentine", {}}, {"walled-off goal", {}}};
  Open(cases[0].finder);
  Serpentine(cases[1].finder);
  WalledOff(cases[2].finder);
  double worst = 0.0;
  for (Case& c : cases) {
    bool found = c.finder.FindPath();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < queries; ++i) found = c.finder.FindPath();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double perQuery = seconds / queries * 1e3;
    worst = std::max(worst, perQuery);
    std::printf("%-22s %8.4f ms per query  (%s, %zu cells, %u expanded)\n", c.name, perQuery,
                found ? "found" : "none", c.finder.mResult.size(), c.finder.mExpanded);
  }
  std::printf("worst                  %8.4f ms per query (goal: 0.1)\n", worst);
  return 0;
}
