#pragma once
// The play field's grid: 16 columns by 26 rows of 64 x 24 cells, the first
// row 40 pixels below the top of the 1024 x 768 screen. Every per-cell table
// is stored column by column.
#include <cstddef>

#include "game/game/IJ.h"

constexpr int kFieldColumns = 16;
constexpr int kFieldRows = 26;
constexpr int kFieldCells = kFieldColumns * kFieldRows;
constexpr int kCellWidth = 64;
constexpr int kCellHeight = 24;
constexpr int kFieldTop = 40;

constexpr bool IsInField(int column, int row) {
  return column >= 0 && column < kFieldColumns && row >= 0 && row < kFieldRows;
}

constexpr bool IsInField(const IJ& cell) { return IsInField(cell.i, cell.j); }

constexpr std::size_t CellIndex(int column, int row) {
  return static_cast<std::size_t>(column) * kFieldRows + static_cast<std::size_t>(row);
}
