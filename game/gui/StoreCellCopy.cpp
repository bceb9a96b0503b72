/*
 * Copies a grid's cells by value, so edits leave the live grid alone until they are committed; the
 * column count is held at 1 or more because cell positions are found by dividing by it.
 */
#include "game/gui/StoreCellCopy.h"

#include <algorithm>

#include "game/entity/StoreCellManager.h"

void StoreCellCopy::Take(const StoreCellManager& manager) {
  cells.assign(manager.mCells.begin(), manager.mCells.end());
  columns = std::max<int32_t>(1, manager.mColumns);
  for (StoreCell& cell : cells)
    if (cell.mGood != 0) cell.mUsable = 0;
}

int32_t StoreCellCopy::FirstFree() const {
  for (std::size_t i = 0; i < cells.size(); ++i)
    if (IsFree(i)) return static_cast<int32_t>(i);
  return -1;
}

bool StoreCellCopy::AnyPending() const {
  for (std::size_t i = 0; i < cells.size(); ++i)
    if (IsPending(i)) return true;
  return false;
}
