// The path finder against hand-worked maps, and against a word-for-word
// search over an ordered multimap with linear scans on thousands of random
// maps: the characters walk the exact cells it returns, so equally short
// ways must come out the same.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "game/game/PathFinder.h"
#include "tests/game/game/FieldMaps.h"

namespace {

// Paths are compared as text, so a failure prints both lists of cells, for example "(0,0)(1,0)".
std::string Show(const std::vector<IJ>& path) {
  std::string text;
  for (const IJ& cell : path) text += "(" + std::to_string(cell.i) + "," + std::to_string(cell.j) + ")";
  return text.empty() ? "none" : text;
}

// The search as first written: one multimap of key -> node for open and
// closed entries, the first unclosed entry expanded, a cell's duplicates
// found by walking the whole list.
class ListSearch {
 public:
  // Declared ahead because the iterator type names Node while Node itself holds an iterator.
  struct Node;
  using Entry = std::multimap<float, Node*>::iterator;
  struct Node {
    // The entry this cell was reached from. Multimap iterators stay valid when entries are
    // inserted, and nothing is erased, so the link can be followed at the end. The start has
    // mOpen.end() here, which must not be dereferenced.
    Entry parent;
    int column;
    int row;
    float g;
    // Closing only sets this flag. The entry stays in the list so that later duplicates can be
    // compared with it.
    bool closed;
  };

  ListSearch(const FieldMaps::Grid& grid, IJ start, IJ goal) : mGrid(grid), mStart(start), mGoal(goal) {}

  bool Run() {
    mResult.clear();
    if (!Passable(mStart.i, mStart.j) || !Passable(mGoal.i, mGoal.j)) return false;
    // This case has to be handled apart: the walk back steps to the parent before it looks for the
    // start, and the start has no parent.
    if (mStart == mGoal) {
      mResult.push_back(mStart);
      return true;
    }
    Add(mOpen.end(), mStart.i, mStart.j, 0.0f);
    for (;;) {
      Entry current = mOpen.end();
      // The map is ordered by key, so the first unclosed entry has the lowest estimated total.
      // Among equal keys it is the one inserted first.
      for (Entry e = mOpen.begin(); e != mOpen.end(); ++e) {
        if (!e->second->closed) {
          current = e;
          break;
        }
      }
      // Every entry is closed and the goal was not reached, so there is no way. mResult is still
      // empty.
      if (current == mOpen.end()) return false;
      mCurrent = current;
      current->second->closed = true;
      ++mExpanded;
      const int c = current->second->column;
      const int r = current->second->row;
      // The order up, right, down, left decides between equally short ways, because equal keys are
      // served in insertion order. Changing it would change the paths.
      Neighbour(c, r - 1);
      Neighbour(c + 1, r);
      Neighbour(c, r + 1);
      Neighbour(c - 1, r);
      // The goal is tested only after its neighbours were added and after it was counted, so
      // mExpanded includes it.
      if (c == mGoal.i && r == mGoal.j) {
        std::vector<IJ> back;
        Entry e = mCurrent;
        for (;;) {
          back.push_back(IJ{e->second->column, e->second->row});
          e = e->second->parent;
          // The walk stops on reaching the start without storing it. The start is put in front
          // separately and the rest is copied in reverse.
          if (e->second->column == mStart.i && e->second->row == mStart.j) break;
        }
        mResult.push_back(mStart);
        mResult.insert(mResult.end(), back.rbegin(), back.rend());
        return true;
      }
    }
  }

  std::vector<IJ> mResult;
  unsigned mExpanded = 0;

 private:
  // The field check comes first, so CellIndex is not called for a cell outside the field.
  bool Passable(int c, int r) const { return IsInField(c, r) && mGrid[CellIndex(c, r)] != 0; }
  // Straight-line distance to the goal: 3 columns and 4 rows away gives 5. It does not exceed the
  // number of steps still needed, which is what keeps the found way shortest.
  float Estimate(int c, int r) const {
    const int dc = c - mGoal.i;
    const int dr = r - mGoal.j;
    return std::sqrt(static_cast<float>(dc * dc + dr * dr));
  }
  void Neighbour(int c, int r) {
    if (!Passable(c, r)) return;
    const float g = mCurrent->second->g + 1.0f;
    const float key = g + Estimate(c, r);
    // Open and closed entries both count. A cell has the same estimate in each of its entries, so
    // a key no greater than the new one means a way at least as short is known. A shorter way is
    // added as a second entry beside the old one.
    for (const auto& [k, node] : mOpen) {
      if (node->column == c && node->row == r && k <= key) return;
    }
    Add(mCurrent, c, r, g);
  }
  void Add(Entry parent, int c, int r, float g) {
    // The nodes are held by pointer so that the raw pointers in mOpen survive the growth of this
    // vector.
    mNodes.push_back(std::make_unique<Node>(Node{parent, c, r, g, false}));
    mOpen.insert({g + Estimate(c, r), mNodes.back().get()});  // after equal keys
  }

  FieldMaps::Grid mGrid;
  IJ mStart;
  IJ mGoal;
  std::multimap<float, Node*> mOpen;
  std::vector<std::unique_ptr<Node>> mNodes;
  Entry mCurrent;
};

struct PathCase {
  std::string name;
  FieldMaps::Grid grid;
  IJ start;
  IJ goal;
  std::vector<IJ> expected;  // empty: no path
};

// In the drawings "." is a cell that can be walked and "#" is blocked. The ladders are drawn from
// row 10 down. Both of them give a way of seven cells, and the right one wins because right is
// tried before left.
std::vector<PathCase> PathCases() {
  const auto patch = FieldMaps::Draw({"...", "...", "..."});
  // Floor rows 10 and 14 joined by ladders in columns 1 and 3.
  const auto ladders = FieldMaps::Draw({".....", "#.#.#", "#.#.#", "#.#.#", "....."}, 0, 10);
  // A wall with one gap at its bottom end.
  const auto wall = FieldMaps::Draw({"..#..", "..#..", "....."});
  return {
      {"OpenPatchSteps", patch, {0, 0}, {2, 2}, {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}}},
      {"OpenPatchBackwards", patch, {2, 2}, {0, 0}, {{2, 2}, {2, 1}, {1, 1}, {1, 0}, {0, 0}}},
      {"LaddersTakeTheRightColumn",
       ladders,
       {2, 10},
       {2, 14},
       {{2, 10}, {3, 10}, {3, 11}, {3, 12}, {3, 13}, {3, 14}, {2, 14}}},
      {"StraightAlongARow", patch, {0, 1}, {2, 1}, {{0, 1}, {1, 1}, {2, 1}}},
      {"AroundAWall", wall, {0, 0}, {4, 0},
       {{0, 0}, {1, 0}, {1, 1}, {1, 2}, {2, 2}, {3, 2}, {3, 1}, {3, 0}, {4, 0}}},
      {"StartIsGoal", patch, {1, 1}, {1, 1}, {{1, 1}}},
      {"StartIsGoalBlocked", patch, {5, 5}, {5, 5}, {}},
      {"StartBlocked", patch, {3, 0}, {0, 0}, {}},
      {"GoalBlocked", patch, {0, 0}, {3, 3}, {}},
      {"GoalPastTheLastColumn", FieldMaps::Open(), {0, 0}, {16, 0}, {}},
      {"StartBelowTheLastRow", FieldMaps::Open(), {0, 26}, {0, 0}, {}},
      {"NegativeCell", FieldMaps::Open(), {-1, 0}, {0, 0}, {}},
      {"GoalWalledOff", FieldMaps::Draw({"..#.", "..#.", "###."}), {0, 0}, {3, 0}, {}},
  };
}

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class PathFinderCases : public testing::TestWithParam<PathCase> {};

TEST_P(PathFinderCases, FindsTheExactCells) {
  const PathCase& c = GetParam();
  PathFinder finder;
  finder.mGrid = c.grid;
  finder.mStart = c.start;
  finder.mGoal = c.goal;
  const bool found = finder.FindPath();
  // An empty expected list stands for no path, so the return value and the cells are checked from
  // the same field.
  EXPECT_EQ(found, !c.expected.empty());
  EXPECT_EQ(Show(finder.mResult), Show(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Maps, PathFinderCases, testing::ValuesIn(PathCases()),
                         [](const testing::TestParamInfo<PathCase>& info) { return info.param.name; });

// An unreachable goal forces the search to use up the whole room. Its 9 cells must give 9
// expansions: more would mean a cell was opened again.
TEST(PathFinderTest, WalledOffGoalExpandsEachReachableCellOnce) {
  // 3 x 3 room in the corner, the goal beyond its wall.
  PathFinder finder;
  finder.mGrid = FieldMaps::Draw({"...#.", "...#.", "...#.", "####."});
  finder.mStart = {0, 0};
  finder.mGoal = {4, 0};
  EXPECT_FALSE(finder.FindPath());
  EXPECT_TRUE(finder.mResult.empty());
  EXPECT_EQ(finder.mExpanded, 9u);
}

TEST(PathFinderTest, SecondSearchForgetsTheFirst) {
  PathFinder finder;
  finder.mGrid = FieldMaps::Open();
  finder.mStart = {0, 0};
  finder.mGoal = {15, 25};
  ASSERT_TRUE(finder.FindPath());
  // With nothing in the way the shortest path takes 15 steps across and 25 down, plus the starting
  // cell.
  EXPECT_EQ(finder.mResult.size(), 15u + 25u + 1u);
  // Only the grid changes before the next search. A result, open list or closed mark left from the
  // first one would show up as a path here or as wrong cells in the third search.
  finder.mGrid[CellIndex(15, 25)] = 0;
  EXPECT_FALSE(finder.FindPath());
  EXPECT_TRUE(finder.mResult.empty());
  finder.mGoal = {3, 0};
  ASSERT_TRUE(finder.FindPath());
  EXPECT_EQ(Show(finder.mResult), "(0,0)(1,0)(2,0)(3,0)");
}

// Random maps from open to nearly closed, with random ends.
TEST(PathFinderTest, AgreesWithTheListSearchOnRandomMaps) {
  // A fixed seed gives the same numbers on every run, so a failing map can be found again by the
  // index in the message.
  std::mt19937 random(20261212);
  std::uniform_int_distribution<int> column(0, kFieldColumns - 1);
  std::uniform_int_distribution<int> row(0, kFieldRows - 1);
  std::uniform_int_distribution<int> percent(0, 99);
  PathFinder finder;
  int found = 0;
  for (int map = 0; map < 3000; ++map) {
    // The 3000 maps go through the 50 shares 60 times.
    const int density = map % 50;  // blocked share, 0..49 %
    FieldMaps::Grid grid{};
    // A draw of 0 to 99 at or above the share leaves the cell open, so share 0 blocks nothing and
    // share 49 blocks about half.
    for (auto& cell : grid) cell = percent(random) >= density ? 1 : 0;
    const IJ start{column(random), row(random)};
    const IJ goal{column(random), row(random)};
    // The start is always opened. The goal is too, except on every seventh map, where it stays as
    // drawn and may be blocked.
    grid[CellIndex(start.i, start.j)] = 1;
    if (map % 7 != 0) grid[CellIndex(goal.i, goal.j)] = 1;

    ListSearch reference(grid, start, goal);
    const bool expected = reference.Run();
    // The one finder is used for all maps, so state carried over from an earlier search would also
    // break the agreement.
    finder.mGrid = grid;
    finder.mStart = start;
    finder.mGoal = goal;
    ASSERT_EQ(finder.FindPath(), expected) << "map " << map;
    ASSERT_EQ(Show(finder.mResult), Show(reference.mResult)) << "map " << map;
    // Equal paths could still come from different searches. The same number of expansions shows
    // that duplicates and ties are treated alike.
    ASSERT_EQ(finder.mExpanded, reference.mExpanded) << "map " << map;
    found += expected ? 1 : 0;
  }
  // Guards the test itself: if nearly all maps were blocked, or none were, the comparison would
  // cover only one outcome.
  EXPECT_GT(found, 1500) << "most maps should have a way through";
  EXPECT_LT(found, 3000) << "some maps should have none";
}

}  // namespace
