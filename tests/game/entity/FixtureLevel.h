#pragma once
// A small level built in memory: both buyers' arrows, the storehouse, the
// shop, a juice press at level 1, a garden, a well, nine buyers and the five
// queue places on a floor row; 1000 coins. Built and started as a continued
// level is before its save is read. Used by the save round trip and the
// level-stream fuzz target.
#include <memory>

#include "game/entity/EntityManager.h"
#include "game/game/FieldGrid.h"
#include "game/game/Level.h"
#include "game/game/LevelFile.h"

namespace FixtureLevel {

constexpr uint8_t kJuicer = 30;
constexpr int kFloorRow = 11;

inline void Put(LevelFile::Grid& grid, int column, int row, uint16_t code) { grid[CellIndex(column, row)] = code; }

inline LevelFile File() {
  LevelFile file;
  file.mMoney = 1000;
  file.mGoals[0] = LevelFile::Goal{20, 5000};
  for (uint8_t buyer = 1; buyer <= 9; ++buyer) file.mBuyers.push_back(buyer);
  for (int column = 0; column < kFieldColumns; ++column) {
    Put(file.mGround, column, kFloorRow, 2);
    Put(file.mGround, column, 15, 2);
    Put(file.mGround, column, 19, 2);
  }
  LevelFile::Grid& objects = file.mObjects;
  Put(objects, 0, 10, 2);
  Put(objects, 2, 10, 10);
  for (int place = 0; place < 5; ++place) Put(objects, 5 + place, 10, static_cast<uint16_t>(79 + place));
  Put(objects, 12, 10, 17);
  Put(objects, 13, 10, 17);
  Put(objects, 15, 10, 3);
  // A juice press placed at level 1: its four plot cells carry kind + 1.
  for (int column = 4; column < 8; ++column) Put(objects, column, 14, kJuicer + 1);
  Put(objects, 8, 18, 5);
  Put(objects, 9, 18, 5);
  Put(objects, 2, 18, 14);
  return file;
}

// Builds and starts the level; the caller keeps it while it plays.
inline std::unique_ptr<Level> Build() {
  auto level = std::make_unique<Level>();
  level->Build(1, File());
  level->Begin();
  return level;
}

}  // namespace FixtureLevel
