#pragma once
// The storehouse window's working copy of a cell grid. In a copy the
// usable byte means "the window may put a good here": cleared in the cells
// occupied when the copy was taken, set in those the window fills. So an
// empty cell with it set is free, an occupied one with it set is pending.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/entity/StoreCell.h"

class StoreCellManager;

struct StoreCellCopy {
  std::vector<StoreCell> cells;
  int32_t columns = 1;

  void Take(const StoreCellManager& manager);
  void Clear() { cells.clear(); }
  bool IsFree(std::size_t i) const { return cells[i].mGood == 0 && cells[i].mUsable != 0; }
  bool IsPending(std::size_t i) const { return cells[i].mGood != 0 && cells[i].mUsable != 0; }
  int32_t FirstFree() const;
  bool AnyFree() const { return FirstFree() >= 0; }
  bool AnyPending() const;
};
