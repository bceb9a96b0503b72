#pragma once
// The small level the level-stream fuzz target reads its streams into: two
// thieves, a garden, a mill, a roaster with its fairy hired, and a well
// beside what every level needs. Its seeds are made from it by tests.
#include <cstdint>

#include "game/game/FieldGrid.h"
#include "game/game/LevelFile.h"

namespace Fuzz {

inline LevelFile StreamLevel() {
  LevelFile file;
  file.mMoney = 50;
  file.mGoals[0] = LevelFile::Goal{20, 300};
  for (uint8_t code = 1; code <= 9; ++code) file.mBuyers.push_back(code);
  file.mThieves = {LevelFile::Thief{0, 10, 14, 12}, LevelFile::Thief{0, 20, 3, 12}};
  for (int i = 0; i < kFieldColumns; ++i) file.mGround[CellIndex(i, 12)] = 34;
  auto put = [&file](int i, int j, uint16_t code) { file.mObjects[CellIndex(i, j)] = code; };
  put(0, 11, 2);
  put(1, 11, 10);
  put(5, 11, 17);
  put(6, 11, 17);
  put(15, 11, 3);
  for (int p = 0; p < 5; ++p) put(8 + p, 12, static_cast<uint16_t>(79 + p));
  put(2, 2, 5);
  put(3, 2, 5);
  for (int i = 2; i < 6; ++i) put(i, 3, 27);
  put(8, 4, 14);
  for (int i = 9; i < 13; ++i) put(i, 7, 38);
  put(12, 6, 69);
  return file;
}

}  // namespace Fuzz
