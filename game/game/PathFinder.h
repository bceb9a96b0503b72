#pragma once
// A* over the field's passability grid with unit steps and the Euclidean
// estimate. Characters follow the exact cells it returns, so the tie order is
// part of the behaviour: the entry with the lowest key goes first and, among
// equal keys, the one inserted first; neighbours are tried up, right, down,
// left; a cell gets a new node only when every node it has has a greater key.
//
// The open and closed entries live in one pool; a binary heap over
// (key, insertion number) gives the next entry, and the lowest key seen per
// cell answers the duplicate test, so a search costs O(n log n) instead of
// the quadratic scans a plain ordered list would need. Nothing is freed
// between searches.
#include <array>
#include <cstdint>
#include <vector>

#include "game/game/FieldGrid.h"
#include "game/game/IJ.h"

class PathFinder {
 public:
  struct Node {
    int32_t mParent = -1;  // pool index of the node this one was reached from
    int32_t mColumn = 0;
    int32_t mRow = 0;
    float mG = 0.0f;       // steps from the start
    float mKey = 0.0f;     // g + estimate
    uint32_t mOrder = 0;   // insertion number: the tie-break among equal keys
    uint8_t mClosed = 0;
  };

  PathFinder();

  // True with mResult holding start ... goal; false with mResult empty.
  bool FindPath();
  // Drops every node of the last search.
  void Reset();

  // 1 passable, 0 blocked; written by the owner before a search.
  std::array<uint8_t, kFieldCells> mGrid{};
  IJ mStart;
  IJ mGoal;
  std::vector<IJ> mBackTrack;  // goal back towards the start, start left out
  std::vector<IJ> mResult;
  // Entries expanded by the last search (a stale entry counts again).
  uint32_t mExpanded = 0;

 private:
  bool IsPassable(int column, int row) const;
  float Estimate(int column, int row) const;
  bool AddNeighbour(int column, int row);
  void Insert(int32_t parent, int column, int row, float g);
  void CheckGoal();
  bool HeapLess(int32_t a, int32_t b) const;

  std::vector<Node> mNodes;
  std::vector<int32_t> mOpen;  // heap of pool indices still to expand
  // Lowest key of any node of the cell in this search; +inf for none.
  std::array<float, kFieldCells> mBestKey{};
  int32_t mCurrent = -1;
};
