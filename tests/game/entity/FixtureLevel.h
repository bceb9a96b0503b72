#pragma once
// A small level built in memory: both buyers' arrows, the storehouse, the
// shop, a juice press at level 1, a garden, a well, nine buyers and the five
// queue places on a floor row; 1000 coins. The farm objects' tests draw
// their cases over it; the save round trip and the level-stream fuzz
// target read streams into it.
#include "game/game/FieldGrid.h"
#include "game/game/LevelFile.h"
#include "game/records/TypeEntity.h"
#include "tests/support/LevelBuild.h"

namespace FixtureLevel {

constexpr int kFloorRow = 11;

using TestSupport::Put;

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
  Put(objects, 0, 10, TE_BUYERS_ENTRY);
  Put(objects, 2, 10, TE_STOREHOUSE);
  for (int place = 0; place < 5; ++place) Put(objects, 5 + place, 10, static_cast<uint16_t>(TE_BUYERS_QUEUE1 + place));
  Put(objects, 12, 10, TE_SHOP);
  Put(objects, 13, 10, TE_SHOP);
  Put(objects, 15, 10, TE_BUYERS_EXIT);
  // A juice press placed at level 1: its four plot cells carry kind + 1.
  for (int column = 4; column < 8; ++column) Put(objects, column, 14, TE_JUICER + 1);
  Put(objects, 8, 18, TE_GARDEN);
  Put(objects, 9, 18, TE_GARDEN);
  Put(objects, 2, 18, TE_WATERWELL);
  return file;
}

}  // namespace FixtureLevel
