// The storehouse stand-in: its twelve cells placed and opened by level, its
// record the cell record alone, and goods that rise into it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
#include "game/entity/EntityStorehouse.h"
#include "game/profile/SaveLoadManager.h"
#include "game/profile/TableCost.h"
#include "tests/engine/drawables/DrawableWorld.h"

namespace {

constexpr uint8_t kCarrot = 84;

class Storehouse : public testing::Test {
 protected:
  Storehouse() {
    mWorld.Write("door.png", TestSupport::EncodePng(8, 8, TestSupport::SolidPixels(8, 8, {255, 255, 255, 255})));
    mWorld.Write("storehouse.lua", "BackDoor = { Image = \"door.png\" }\n");
    mWorld.Write("shop.lua", "ShopObj = { Image = \"door.png\", Animation = { FramesCols = 1, FramesRows = 1, NumFrames = 1 } }\n");
  }
  std::vector<uint8_t> Record(EntityStorehouse& house) {
    Orvik::BinaryWriter writer;
    house.Save(writer);
    return writer.Bytes();
  }

  TestSupport::DrawableWorld mWorld;
  TableCost mCosts;
  SaveLoadManager mRegistry;
};

TEST_F(Storehouse, CellsStandInThreeColumnsAndOpenARowPerLevel) {
  EntityStorehouse house;
  house.mPos = Orvik::Vector2(128.0f, 280.0f);
  house.Load();
  ASSERT_EQ(house.mCells.mCells.size(), 12u);
  EXPECT_EQ(house.mCells.mCells[0].mCellPos, Orvik::Vector2(154.0f, 146.0f));
  EXPECT_EQ(house.mCells.mCells[5].mCellPos, Orvik::Vector2(154.0f + 69.0f, 146.0f + 33.0f));
  EXPECT_EQ(house.mCells.mCells[11].mCellPos, Orvik::Vector2(154.0f + 69.0f, 146.0f + 99.0f));
  house.mUpgrade = 2;
  house.Start();
  EXPECT_EQ(house.mUpgrade, 0) << "each level starts the storehouse at level 0";
  for (uint16_t level = 0; level <= 3; ++level) {
    house.mUpgrade = level;
    house.UpdateUsable();
    for (std::size_t i = 0; i < 12; ++i)
      EXPECT_EQ(house.mCells.mCells[i].mUsable, i < 3u * (level + 1u) ? 1 : 0) << "level " << level << " cell " << i;
  }
  TargetCell target;
  house.mCol = 2;
  house.mRow = 10;
  EXPECT_TRUE(house.GetTargetCell(&target, 50));
  EXPECT_EQ(target.i, 2);
  EXPECT_EQ(target.entity, &house);
  EXPECT_EQ(mWorld.mReports.Count(), 0u);
}

TEST_F(Storehouse, RecordIsTheCellRecordAloneAndReadsBack) {
  EntityStorehouse house;
  house.mPos = Orvik::Vector2(128.0f, 280.0f);
  house.Load();
  house.Start();
  ASSERT_TRUE(house.mCells.AddItem(kCarrot));
  ASSERT_TRUE(house.mCells.AddItem(kCarrot + 1));
  house.Update(0.3f);
  const std::vector<uint8_t> saved = Record(house);
  ASSERT_EQ(saved.size(), 252u);
  Orvik::BinaryWriter cells;
  house.mCells.SaveCells(cells);
  EXPECT_EQ(saved, cells.Bytes());
  // The header: 3 columns, 4 rows, 12 cells; then cell 0's good.
  EXPECT_EQ((std::vector<uint8_t>(saved.begin(), saved.begin() + 13)),
            (std::vector<uint8_t>{3, 0, 0, 0, 4, 0, 0, 0, 12, 0, 0, 0, kCarrot}));

  EntityStorehouse rebuilt;
  Orvik::BinaryReader reader(saved.data(), saved.size());
  rebuilt.Load(reader);
  EXPECT_TRUE(reader.Ok());
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(Record(rebuilt), saved);
}

TEST_F(Storehouse, AnArrivingGoodRestsAfterHalfASecond) {
  EntityStorehouse house;
  house.Start();
  ASSERT_TRUE(house.mCells.AddItem(kCarrot));
  house.Update(0.3f);
  EXPECT_FLOAT_EQ(house.mCells.mCells[0].mProgress, 0.3f);
  EXPECT_EQ(house.mCells.mCells[0].mRate, 1.0f);
  house.Update(0.3f);
  EXPECT_FLOAT_EQ(house.mCells.mCells[0].mProgress, 0.5f);
  EXPECT_EQ(house.mCells.mCells[0].mRate, 0.0f);
  ASSERT_TRUE(house.mCells.AddItem(kCarrot));
  ASSERT_TRUE(house.mCells.AddItem(kCarrot));
  house.Update(0.0f);
  EXPECT_EQ(house.mFull, 1) << "level 0 opens three cells";
  EXPECT_FALSE(house.mCells.AddItem(kCarrot));
}

}  // namespace
