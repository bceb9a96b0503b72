/*
 * Searches the grid for a route from mStart to mGoal, both of which the owner sets together with
 * mGrid before calling. FindPath empties the pool, inserts the start and keeps expanding the
 * cheapest open entry until the goal itself comes off the heap. CheckGoal then follows the parent
 * links back and turns them round into mResult. Entries name each other by pool index, not by
 * pointer, so the pool may grow in the middle of a search.
 */
#include "game/game/PathFinder.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr float kNoKey = std::numeric_limits<float>::infinity();
// A search over 416 cells rarely needs more; the pool grows if it must.
constexpr std::size_t kReservedNodes = 1024;
}  // namespace

PathFinder::PathFinder() {
  mNodes.reserve(kReservedNodes);
  mOpen.reserve(kReservedNodes);
  // A way never has more cells than the field: finding one allocates nothing.
  mBackTrack.reserve(kFieldCells);
  mResult.reserve(kFieldCells + 1);
  mBestKey.fill(kNoKey);
}

void PathFinder::Reset() {
  mNodes.clear();
  mOpen.clear();
  mBackTrack.clear();
  mBestKey.fill(kNoKey);
  mCurrent = -1;
}

bool PathFinder::IsPassable(int column, int row) const {
  return IsInField(column, row) && mGrid[CellIndex(column, row)] != 0;
}

float PathFinder::Estimate(int column, int row) const {
  const int dc = column - mGoal.i;
  const int dr = row - mGoal.j;
  return std::sqrt(static_cast<float>(dc * dc + dr * dr));
}

// The heap keeps the smallest (key, order) on top.
bool PathFinder::HeapLess(int32_t a, int32_t b) const {
  // The standard heap functions put the greatest element on top, so the test is reversed: true
  // means that a leaves the heap after b.
  const Node& na = mNodes[a];
  const Node& nb = mNodes[b];
  if (na.mKey != nb.mKey) return na.mKey > nb.mKey;
  return na.mOrder > nb.mOrder;
}

void PathFinder::Insert(int32_t parent, int column, int row, float g) {
  Node node;
  node.mParent = parent;
  node.mColumn = column;
  node.mRow = row;
  node.mG = g;
  node.mKey = g + Estimate(column, row);
  node.mOrder = static_cast<uint32_t>(mNodes.size());
  // Overwriting needs no comparison: the start comes first after a reset, and AddNeighbour lets
  // only lower keys through.
  mBestKey[CellIndex(column, row)] = node.mKey;
  // The node must be in the pool before its index enters the heap, because the heap's comparison
  // reads it.
  mNodes.push_back(node);
  mOpen.push_back(static_cast<int32_t>(mNodes.size() - 1));
  std::push_heap(mOpen.begin(), mOpen.end(), [this](int32_t a, int32_t b) { return HeapLess(a, b); });
}

bool PathFinder::FindPath() {
  Reset();
  mResult.clear();
  mExpanded = 0;
  if (!IsPassable(mStart.i, mStart.j) || !IsPassable(mGoal.i, mGoal.j)) return false;
  if (mStart == mGoal) {
    mResult.push_back(mStart);
    return true;
  }
  Insert(-1, mStart.i, mStart.j, 0.0f);
  const auto less = [this](int32_t a, int32_t b) { return HeapLess(a, b); };
  while (!mOpen.empty()) {
    std::pop_heap(mOpen.begin(), mOpen.end(), less);
    mCurrent = mOpen.back();
    mOpen.pop_back();
    mNodes[mCurrent].mClosed = 1;
    ++mExpanded;
    // Copied out of the node, since the inserts below may move the pool.
    const int column = mNodes[mCurrent].mColumn;
    const int row = mNodes[mCurrent].mRow;
    AddNeighbour(column, row - 1);
    AddNeighbour(column + 1, row);
    AddNeighbour(column, row + 1);
    AddNeighbour(column - 1, row);
    // The goal counts only once it is taken off the heap; when it is merely inserted, a cheaper
    // entry may still be open.
    if (column == mGoal.i && row == mGoal.j) {
      CheckGoal();
      return true;
    }
  }
  return false;
}

bool PathFinder::AddNeighbour(int column, int row) {
  if (!IsPassable(column, row)) return false;
  const float g = mNodes[mCurrent].mG + 1.0f;
  // With start (2,3) and goal (5,3), the step to (3,3) gets 1 + 2 = 3. Stepping back to the start
  // would get 2 + 3 = 5, above the start's own 3, and is refused.
  const float key = g + Estimate(column, row);
  // A node of this cell with a key at or below the new one, open or closed,
  // already covers it.
  if (mBestKey[CellIndex(column, row)] <= key) return false;
  Insert(mCurrent, column, row, g);
  return true;
}

void PathFinder::CheckGoal() {
  mBackTrack.clear();
  int32_t entry = mCurrent;
  while (entry >= 0) {
    const Node& node = mNodes[entry];
    mBackTrack.push_back(IJ{node.mColumn, node.mRow});
    entry = node.mParent;
    // Stops short of the start, which is put in front of the result separately and so appears
    // once.
    if (entry < 0 || (mNodes[entry].mColumn == mStart.i && mNodes[entry].mRow == mStart.j)) break;
  }
  mResult.clear();
  mResult.reserve(mBackTrack.size() + 1);
  mResult.push_back(mStart);
  mResult.insert(mResult.end(), mBackTrack.rbegin(), mBackTrack.rend());
}
