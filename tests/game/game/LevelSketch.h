#pragma once
// Level files made in memory for the level's tests: a small complete level
// (storehouse, shop, both arrows, nine buyers, five queue places on a plank
// floor, a money goal) in rows 10 to 14, with rows 0 to 8 left for a case to
// draw its cells in.
#include <cstdint>
#include <utility>
#include <vector>

#include "game/game/FieldGrid.h"
#include "game/game/LevelFile.h"

namespace LevelTest {

constexpr uint16_t kPlank = 34;  // floor, nothing to climb
constexpr uint16_t kRopeAnchor = 66;

struct Cell {
  int i;
  int j;
  uint16_t code;
};

struct LevelSketch {
  LevelFile file;

  LevelSketch() {
    file.mMoney = 50;
    file.mGoldMinutes = 2;
    file.mSilverMinutes = 4;
    file.mGoals[0] = LevelFile::Goal{20, 300};
    for (uint8_t code = 1; code <= 9; ++code) file.mBuyers.push_back(code);
    file.mOffered = {1, 0, 14};
    for (int i = 0; i < kFieldColumns; ++i) {
      Ground(i, 12, kPlank);
      Ground(i, 14, kPlank);
    }
    Objects({{0, 11, 2}, {1, 11, 10}, {5, 11, 17}, {6, 11, 17}, {15, 11, 3}});
    for (int p = 0; p < 5; ++p) Object(8 + p, 12, static_cast<uint16_t>(79 + p));
  }

  void Object(int i, int j, uint16_t code) { file.mObjects[CellIndex(i, j)] = code; }
  void Objects(const std::vector<Cell>& cells) {
    for (const Cell& c : cells) Object(c.i, c.j, c.code);
  }
  void Ground(int i, int j, uint16_t code) { file.mGround[CellIndex(i, j)] = code; }
  void ClearQueue() {
    for (uint16_t& code : file.mObjects)
      if (code >= 79 && code <= 83) code = 0;
  }
};

}  // namespace LevelTest
