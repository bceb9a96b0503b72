#pragma once
// Characters of the demo data on a small field built in memory, with the
// managers they load through. The field: floors on rows 11 and 19 (row 11
// broken at columns 4 and 5), a rope down column 3, a wooden ladder up
// column 6, a rope ladder at column 12, a teleport of three points from a
// ledge at (9, 16) and (10, 16), and a rope not yet bought from a ledge at
// (14, 17) and (15, 17) down to the floor; the storehouse at (2, 19), the
// shop at (4, 19) and (5, 19), the queue and both arrows on row 19.
#include <gtest/gtest.h>

#include "game/entity/EntityManager.h"
#include "game/game/FieldGrid.h"
#include "game/game/Level.h"
#include "game/game/LevelFile.h"
#include "game/pers/PersAnimatedManager.h"
#include "game/pers/PersRun.h"
#include "game/pers/PersRunBuyer.h"
#include "game/records/TypeEntity.h"
#include "tests/support/LevelWorld.h"

namespace PersTests {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kUpper = 11;
constexpr int kLower = 19;
constexpr int kRopeColumn = 3;
constexpr int kLadderColumn = 6;
constexpr int kTeleportColumn = 9;
constexpr int kTeleportTop = 16;
constexpr int kRopeLadderColumn = 12;
constexpr int kUnbuiltColumn = 14;
constexpr int kUnbuiltTop = 17;

using TestSupport::Put;

// A climbing column from its top to its bottom: code 1 on every cell, the
// top's ground, the cells between, the bottom's ground.
inline void Column(LevelFile& file, int column, int top, int bottom, uint16_t topGround, uint16_t middle,
                   uint16_t bottomGround) {
  for (int row = top; row <= bottom; ++row) {
    Put(file.mObjects, column, row, TE_ROPE);
    Put(file.mGround, column, row, row == top ? topGround : row == bottom ? bottomGround : middle);
  }
}

inline LevelFile File() {
  LevelFile file;
  file.mMoney = 1000;
  file.mGoals[0] = LevelFile::Goal{20, 5000};
  for (uint8_t buyer = 1; buyer <= 9; ++buyer) file.mBuyers.push_back(buyer);
  for (int column = 0; column < kFieldColumns; ++column) {
    if (column != 4 && column != 5) Put(file.mGround, column, kUpper, 2);
    Put(file.mGround, column, kLower, 2);
  }
  Column(file, kRopeColumn, kUpper, kLower, 72, 40, 66);
  Column(file, kLadderColumn, kUpper, kLower, 70, 86, 146);
  Column(file, kRopeLadderColumn, kUpper, kLower, 71, 87, 147);
  Column(file, kTeleportColumn, kTeleportTop, kLower, 69, 85, 145);
  Put(file.mGround, kTeleportColumn + 1, kTeleportTop, 2);
  Column(file, kUnbuiltColumn, kUnbuiltTop, kLower, 66, 0, 2);
  Put(file.mGround, kUnbuiltColumn + 1, kUnbuiltTop, 2);
  LevelFile::Grid& objects = file.mObjects;
  Put(objects, 0, kLower, TE_BUYERS_ENTRY);
  Put(objects, 2, kLower, TE_STOREHOUSE);
  Put(objects, 4, kLower, TE_SHOP);
  Put(objects, 5, kLower, TE_SHOP);
  const int queue[] = {7, 8, 10, 11, 13};
  for (int place = 0; place < 5; ++place)
    Put(objects, queue[place], kLower, static_cast<uint16_t>(TE_BUYERS_QUEUE1 + place));
  Put(objects, 15, kLower, TE_BUYERS_EXIT);
  return file;
}

// The field's level with its characters loaded; its farm objects' art
// only when asked.
class PersWorld : public TestSupport::LevelWorld {
 public:
  explicit PersWorld(bool gl = false) : LevelWorld(Options{.gl = gl}) {}

  Level& Build(const LevelFile& file = File(), bool loadEntities = false) {
    return LevelWorld::Build(file, 1, {.objects = loadEntities});
  }
  Entity* Storehouse() { return mLevel->mEntityManager->GetByKind(TE_STOREHOUSE); }
};

// A walker of the demo peasant's set that notes where its walks end.
class Walker : public PersRun {
 public:
  explicit Walker(uint8_t kind = 139) : PersRun(TE_BUYER) {
    mKind = kind;
    mAnimatedList.push_back(new PersAnimatedManager(kind, PersRunBuyer::ListFile(kind), &mPos));
    Load();
    SetActive(true);
  }
  void EndPathAnimation(int32_t column, int32_t row) override {
    ++mArrivals;
    mArrivedAt = IJ{column, row};
  }
  IJ Cell() const {
    IJ cell;
    GetIJ(cell.i, cell.j);
    return cell;
  }

  int mArrivals = 0;
  IJ mArrivedAt{-1, -1};
};

}  // namespace PersTests
