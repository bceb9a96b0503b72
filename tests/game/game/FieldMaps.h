#pragma once
// Passability maps drawn as text for the path-finding tests: '.' is
// passable, anything else blocked; the first line is row `top`, its first
// character column `left`. Cells the drawing leaves out are blocked.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/game/FieldGrid.h"

namespace FieldMaps {

using Grid = std::array<uint8_t, kFieldCells>;

inline Grid Draw(const std::vector<std::string>& lines, int left = 0, int top = 0) {
  Grid grid{};
  for (std::size_t r = 0; r < lines.size(); ++r) {
    for (std::size_t c = 0; c < lines[r].size(); ++c) {
      const int column = left + static_cast<int>(c);
      const int row = top + static_cast<int>(r);
      if (lines[r][c] == '.' && IsInField(column, row)) grid[CellIndex(column, row)] = 1;
    }
  }
  return grid;
}

inline Grid Open() {
  Grid grid;
  grid.fill(1);
  return grid;
}

}  // namespace FieldMaps
