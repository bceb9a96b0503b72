// The field's rules without drawing: floor and climb classes, the two
// passability maps and when they are rebuilt, the free-cell search, tile
// layers, animated background records and wet marks.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/AnimatedMesh.h"
#include "engine/render/AnimatedSprite.h"
#include "game/game/CellOccupancy.h"
#include "game/game/GameField.h"
#include "game/records/TypeEntity.h"
#include "tests/engine/drawables/DrawableWorld.h"

namespace {

// IJ holds the column in i and the row in j, so (3,11) is column 3, row 11. An empty path becomes
// "none" so that a failed comparison does not show a blank.
std::string Show(const std::vector<IJ>& path) {
  std::string text;
  for (const IJ& cell : path) text += "(" + std::to_string(cell.i) + "," + std::to_string(cell.j) + ")";
  return text.empty() ? "none" : text;
}

struct ClassCase {
  std::string name;
  uint16_t ground;
  uint8_t background;
  int floor;
  uint8_t climb;
};

void PrintTo(const ClassCase& c, std::ostream* os) { *os << c.name; }

// Whether 182, 198 and 214 are floor depends on the zero-based background: 182 is on 0 but not on
// 1, 198 on 1 and 3, 214 on 2 but not on 3. Other rows sit on both sides of a range's edge, as 179
// and 180 or 184 and 185. Background 7 has to act like 0, so there 182 is floor and 198 is not.
std::vector<ClassCase> ClassCases() {
  return {
      {"Grass182OnBk01", 182, 0, 1, 0},        {"Grass182OnBk02", 182, 1, 0, 0},
      {"Grass198OnBk02", 198, 1, 1, 0},        {"Grass198OnBk04", 198, 3, 1, 0},
      {"Grass198OnBk01", 198, 0, 0, 0},        {"Grass198OnBk03", 198, 2, 0, 0},
      {"Grass214OnBk03", 214, 2, 1, 0},        {"Grass214OnBk04", 214, 3, 0, 0},
      {"RopeTop72", 72, 0, 2, 1},              {"Teleport69", 69, 2, 2, 4},
      {"Below2", 1, 0, 0, 0},                  {"Shared2", 2, 3, 1, 0},
      {"Shared6", 6, 1, 1, 0},                 {"Past6", 7, 0, 0, 0},
      {"Before180", 179, 0, 0, 0},             {"First180", 180, 0, 1, 0},
      {"Last184", 184, 0, 1, 0},               {"Past184", 185, 0, 0, 0},
      {"RopeAnchor66", 66, 0, 2, 0},           {"Plank97", 97, 0, 3, 0},
      {"Plank98", 98, 0, 3, 0},                {"Past98", 99, 0, 0, 0},
      {"Before65", 64, 0, 0, 0},               {"Gap68", 68, 0, 0, 0},
      {"Past72", 73, 0, 0, 0},                 {"Rope40", 40, 0, 0, 1},
      {"Rope120", 120, 1, 0, 1},               {"RopeLadder147", 147, 0, 2, 2},
      {"RopeLadder119", 119, 0, 0, 2},         {"Ladder146", 146, 0, 2, 3},
      {"Ladder70", 70, 0, 2, 3},               {"Teleport161", 161, 0, 0, 4},
      {"Teleport145", 145, 0, 2, 4},           {"NoTile", 0, 0, 0, 0},
      {"Background7Is182", 182, 7, 1, 0},      {"Background7Not198", 198, 7, 0, 0},
  };
}

class FloorAndClimb : public testing::TestWithParam<ClassCase> {};

TEST_P(FloorAndClimb, FollowGroundCodeAndBackground) {
  const ClassCase& c = GetParam();
  EXPECT_EQ(GameField::FloorTypeOf(c.ground, c.background), c.floor);
  EXPECT_EQ(GameField::ClimbTypeOf(c.ground), c.climb);

  GameField field;
  // The type is set directly because SetBackground would also create the tile sheet. The field
  // must then reach the same classes from its stored code and type as the static functions did.
  field.mBackgroundType = GameField::NormaliseBackground(c.background);
  field.SetGroundTile(7, 9, c.ground);
  EXPECT_EQ(field.GetFloorType(7, 9), c.floor);
  EXPECT_EQ(field.GetClimbType(7, 9), c.climb);
}

INSTANTIATE_TEST_SUITE_P(Codes, FloorAndClimb, testing::ValuesIn(ClassCases()),
                         [](const testing::TestParamInfo<ClassCase>& info) { return info.param.name; });

TEST(GameFieldTest, GridQueriesAnswerTheirDefaultOutside) {
  GameField field;
  // These codes answer differently from the outside defaults: ground 2 is floor and object 17 is
  // no stand cell. An outside query that strayed into the arrays would therefore show.
  field.mGround.fill(2);
  field.mObjects.fill(17);
  // One step past each edge of the 16 x 26 grid, whose last cell is (15, 25). Outside, IsStandCell
  // answers true while the other queries answer 0.
  for (const IJ cell : {IJ{-1, 0}, IJ{16, 0}, IJ{0, -1}, IJ{0, 26}}) {
    EXPECT_EQ(field.GetObjectCode(cell.i, cell.j), 0);
    EXPECT_EQ(field.GetFloorType(cell.i, cell.j), 0);
    EXPECT_EQ(field.GetClimbType(cell.i, cell.j), 0);
    EXPECT_TRUE(field.IsStandCell(cell.i, cell.j));
    field.SetGroundTile(cell.i, cell.j, 5);  // ignored, and must not write anywhere
  }
  for (uint16_t code : field.mGround) ASSERT_EQ(code, 2);
  EXPECT_FALSE(field.IsStandCell(0, 0));
  field.mObjects[CellIndex(0, 0)] = TE_STOREHOUSE;
  EXPECT_FALSE(field.IsStandCell(0, 0));
  field.mObjects[CellIndex(0, 0)] = TE_GARDEN;
  EXPECT_TRUE(field.IsStandCell(0, 0));
}

struct PassCase {
  std::string name;
  uint16_t ground;
  uint16_t object;
  bool ordinary;
  bool allRopes;
};

void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }

class Passability : public testing::TestWithParam<PassCase> {
 protected:
  // Logs "ffff" when the all-ropes map is built.
  TestSupport::DrawableWorld mWorld;
};

TEST_P(Passability, BothMapsClassifyTheCell) {
  const PassCase& c = GetParam();
  GameField field;
  field.SetGroundTile(4, 6, c.ground);
  field.mObjects[CellIndex(4, 6)] = c.object;
  std::vector<IJ> path;
  // A path from a cell to itself has one entry when the cell is passable and none when it is
  // blocked, so its size reads a single cell of the map. Each search is the first of its kind on a
  // new field and so builds its map from the codes set above.
  field.FindPath(path, {4, 6}, {4, 6});
  EXPECT_EQ(path.size(), c.ordinary ? 1u : 0u) << "ordinary map";
  field.FindPathAllRopes(path, {4, 6}, {4, 6});
  EXPECT_EQ(path.size(), c.allRopes ? 1u : 0u) << "all-ropes map";
}

// Object 1 without a rope tile is open only in the all-ropes map. Ground 161 is no floor and stays
// blocked until object 1 is there too. Object 17 opens a cell to paths although IsStandCell
// refuses it.
INSTANTIATE_TEST_SUITE_P(
    Cells, Passability,
    testing::ValuesIn(std::vector<PassCase>{
        {"Nothing", 0, 0, false, false},
        {"Floor", 2, 0, true, true},
        {"LadderFloor", 70, 0, true, true},
        {"BareRopePoint", 0, 1, false, true},
        {"RopeBuilt", 40, 1, true, true},
        {"TeleportWithoutObject", 161, 0, false, false},
        {"TeleportOnRopePoint", 161, 1, true, true},
        {"Garden", 0, 5, true, true},
        {"Shop", 0, 17, true, true},
        {"FloorUnderStorehouse", 180, 10, true, true},
    }),
    [](const testing::TestParamInfo<PassCase>& info) { return info.param.name; });

// Floor rows 10 and 14, rope points between them in column 3.
class FieldPaths : public testing::Test {
 protected:
  // The rope points are only objects; their ground code stays 0, so in the ordinary map the two
  // floors are not joined until BuildRope runs.
  FieldPaths() {
    for (int column = 0; column < 6; ++column) {
      mField.SetGroundTile(column, 10, 2);
      mField.SetGroundTile(column, 14, 2);
    }
    for (int row = 11; row <= 13; ++row) mField.mObjects[CellIndex(3, row)] = TE_ROPE;
  }

  // Code 40 is a climb but no floor. SetGroundTile does not mark the path map dirty, so once a map
  // exists the caller has to set mPathDirty before FindPath sees the rope.
  void BuildRope() {
    for (int row = 11; row <= 13; ++row) mField.SetGroundTile(3, row, 40);
  }

  TestSupport::DrawableWorld mWorld;
  GameField mField;
  std::vector<IJ> mPath;
};

TEST_F(FieldPaths, MapIsRebuiltOnlyWhenMarkedDirty) {
  mField.FindPath(mPath, {1, 10}, {1, 14});
  EXPECT_TRUE(mPath.empty()) << "no rope built yet";
  EXPECT_EQ(mField.mPathDirty, 0);

  BuildRope();
  mField.FindPath(mPath, {1, 10}, {1, 14});
  EXPECT_TRUE(mPath.empty()) << "the old map still holds";

  mField.mPathDirty = 1;
  mField.FindPath(mPath, {1, 10}, {1, 14});
  EXPECT_EQ(Show(mPath), "(1,10)(2,10)(3,10)(3,11)(3,12)(3,13)(3,14)(2,14)(1,14)");
}

TEST_F(FieldPaths, AllRopesMapTakesUnbuiltRopePointsAndIsBuiltOnce) {
  mField.FindPathAllRopes(mPath, {1, 10}, {1, 14});
  EXPECT_EQ(mPath.size(), 9u);
  EXPECT_TRUE(mWorld.Logged("ffff"));
  // The log is emptied so that a missing "ffff" below proves no second build ran. Without the
  // point at (3, 12) a rebuilt map would have no link between the floors.
  mWorld.mLog.mDebugWindow->mText.clear();
  mField.mObjects[CellIndex(3, 12)] = 0;
  mField.FindPathAllRopes(mPath, {1, 10}, {1, 14});
  EXPECT_EQ(mPath.size(), 9u) << "nothing marks the all-ropes map dirty again";
  EXPECT_FALSE(mWorld.Logged("ffff"));
}

TEST_F(FieldPaths, CellsOutsideGiveNoPathButStillRebuild) {
  BuildRope();
  mField.FindPath(mPath, {1, 10}, {16, 10});
  EXPECT_TRUE(mPath.empty());
  EXPECT_EQ(mField.mPathDirty, 0);
  mPath = {IJ{9, 9}};
  mField.FindPath(mPath, {1, 26}, {1, 14});
  EXPECT_TRUE(mPath.empty()) << "the caller's old path is emptied";
}

// Cells listed stand taken by one character, mStander (any distinct
// pointer will do: the field never follows it).
class Occupants : public CellOccupancy {
 public:
  // With a null except a listed cell stays taken, since mStander is never null.
  bool IsCellOccupied(int32_t column, int32_t row, Pers* except) const override {
    return mCells.count({column, row}) != 0 && except != mStander;
  }
  std::set<std::pair<int, int>> mCells;
  Pers* mStander = reinterpret_cast<Pers*>(this);
};

struct FreeCellCase {
  std::string name;
  int from;
  std::vector<int> occupied;
  std::vector<int> shop;
  bool found;
  int column;
};

void PrintTo(const FreeCellCase& c, std::ostream* os) { *os << c.name; }

class FreeCellInRow : public testing::TestWithParam<FreeCellCase> {};

// The cell is both input and output: on success it gets the column found, on failure it stays as
// it was, and the row is kept either way. The right neighbour is tried before the left one, but
// the left one before anything further right: from 5 with 5 and 6 taken the answer is 4, though 7
// is free.
TEST_P(FreeCellInRow, RightFirstThenLeft) {
  const FreeCellCase& c = GetParam();
  GameField field;
  Occupants occupants;
  for (int column : c.occupied) occupants.mCells.insert({column, 12});
  for (int column : c.shop) field.mObjects[CellIndex(column, 12)] = TE_SHOP;
  field.SetOccupancy(&occupants);
  IJ cell{c.from, 12};
  EXPECT_EQ(field.FindFreeCellInRow(cell, nullptr), c.found);
  EXPECT_EQ(cell.i, c.column);
  EXPECT_EQ(cell.j, 12);
}

std::vector<int> AllColumns() {
  std::vector<int> all;
  for (int column = 0; column < kFieldColumns; ++column) all.push_back(column);
  return all;
}

// Column 15 has to be passed over: from 14, with 14 and 13 taken, the result is 12, and from a
// free 15 it is 14. When the right side is used up the search goes on leftwards as far as column
// 0.
INSTANTIATE_TEST_SUITE_P(
    Rows, FreeCellInRow,
    testing::ValuesIn(std::vector<FreeCellCase>{
        {"ItselfWhenFree", 5, {}, {}, true, 5},
        {"RightNeighbourFirst", 5, {5}, {}, true, 6},
        {"LeftWhenRightTaken", 5, {5, 6}, {}, true, 4},
        {"SkipsColumn15", 14, {14, 13}, {}, true, 12},
        {"Column15NotTakenEvenWhenFree", 15, {}, {}, true, 14},
        {"Column0OnTheLeft", 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {}, true, 0},
        {"ShopCellsAreNoStand", 5, {}, {5, 6}, true, 4},
        {"NoneFree", 7, AllColumns(), {}, false, 7},
    }),
    [](const testing::TestParamInfo<FreeCellCase>& info) { return info.param.name; });

TEST(GameFieldTest, FreeCellSearchIgnoresTheAskingCharacter) {
  GameField field;
  Occupants occupants;
  occupants.mCells.insert({5, 3});
  field.SetOccupancy(&occupants);
  IJ cell{5, 3};
  // The cell is taken, but by the very character passed in, so the search ends where it began.
  EXPECT_TRUE(field.FindFreeCellInRow(cell, occupants.mStander));
  EXPECT_EQ(cell.i, 5);
}

TEST(GameFieldTest, BackTilesKeepTheirLayerAndTheBottomRowTwice) {
  GameField field;
  field.AddBackTile(0, 3, 25, 7);
  field.AddBackTile(2, 1, 0, 9);
  field.AddBackTile(3, 1, 0, 9);   // no fourth layer
  field.AddBackTile(-1, 1, 0, 9);  // nor a negative one
  field.AddBackTile(1, 1, 0, 0);   // no tile
  ASSERT_EQ(field.mBackFields.size(), 3u);
  // The tile at (3, 25) is stored at x = 3 * 64 = 192 and y = 25 * 24 + 40 = 640, and its second
  // copy one row lower at 664. Layer 1 stays empty because the only tile sent there was 0.
  ASSERT_EQ(field.mBackFields[0].size(), 2u);
  EXPECT_EQ(field.mBackFields[0][0].x, 192.0f);
  EXPECT_EQ(field.mBackFields[0][0].y, 640.0f);
  EXPECT_EQ(field.mBackFields[0][1].y, 664.0f);
  EXPECT_EQ(field.mBackFields[0][1].tile, 7);
  EXPECT_TRUE(field.mBackFields[1].empty());
  ASSERT_EQ(field.mBackFields[2].size(), 1u);
  EXPECT_EQ(field.mBackFields[2][0].y, 40.0f);
}

TEST(GameFieldTest, WetMarkIsGoneTwoSecondsAndOneUpdateLater) {
  GameField field;
  field.AddWaterGround(2, 3);
  ASSERT_EQ(field.mDrawWaterGroundList.size(), 1u);
  EXPECT_EQ(field.mDrawWaterGroundList[0].x, 128.0f);
  EXPECT_EQ(field.mDrawWaterGroundList[0].y, 112.0f);
  // A mark loses 0.5 alpha a second, so four steps of 0.25 bring it from 1 to 0. It stays in the
  // list at 0, and only the next Update removes it.
  for (int step = 0; step < 4; ++step) field.Update(0.5f);
  ASSERT_EQ(field.mDrawWaterGroundList.size(), 1u);
  EXPECT_EQ(field.mDrawWaterGroundList[0].alpha, 0.0f);
  EXPECT_TRUE(field.Update(0.5f));
  EXPECT_TRUE(field.mDrawWaterGroundList.empty());
}

TEST(GameFieldTest, WetMarkFadeStopsAtZero) {
  GameField field;
  field.AddWaterGround(0, 0);
  // Five seconds would take alpha from 1 to -1.5, so it is held at 0. The mark must still be
  // listed after this one long step, or at(0) would throw.
  field.Update(5.0f);
  EXPECT_EQ(field.mDrawWaterGroundList.at(0).alpha, 0.0f);
}

class AnimBackgrounds : public testing::Test {
 protected:
  AnimBackgrounds() {
    mWorld.Write("dot.png", TestSupport::EncodePng(8, 8, TestSupport::SolidPixels(8, 8, {9, 9, 9, 255})));
    // Fly is used as a sprite and Wave, with its grid of cells, as a mesh. The number in a file
    // name is the background type plus one, so animbk1.lua serves type 0.
    const std::string tables =
        "Fly = { Image = \"dot.png\", DrawEx = { {0, 0, 1, 1, 0, 0, 0, 0}, {0, 0, 1, 1, 0, 0, 0, 100} } }\n"
        "Wave = { Image = \"dot.png\", NumsCell = {2, 2}, MeshSize = {8, 8} }\n";
    mWorld.Write("animbk1.lua", tables);
    mWorld.Write("animbk3.lua", tables);
  }

  static GameField::AnimBackgroundInfo Info(std::string name, float x, float y, uint8_t mesh, int32_t layer) {
    return GameField::AnimBackgroundInfo{std::move(name), x, y, mesh, layer};
  }

  TestSupport::DrawableWorld mWorld;
};

TEST_F(AnimBackgrounds, SameNameSharesTheImageAndRecordsSortByLayer) {
  GameField field;
  const std::size_t before = mWorld.Sprites().GetCount();
  field.AddAnimBackground(Info("Fly", 100, 200, 0, 2));
  field.AddAnimBackground(Info("Wave", 0, 300, 1, 0));
  field.AddAnimBackground(Info("Fly", 300, 400, 1, 0));  // takes the first Fly's flag and layer
  field.AddAnimBackground(Info("Low", 0, 0, 0, -1));
  field.AddAnimBackground(Info("High", 0, 0, 0, 4));
  // Five calls give two new images: the two Fly records share one, Wave is the other, and Low and
  // High are refused for their layers.
  EXPECT_EQ(mWorld.Sprites().GetCount(), before + 2);
  EXPECT_TRUE(mWorld.Logged("Animated background Low: layer -1 is not 0..3, left out"));

  // Wave on layer 0 comes first; the two Fly records, both on 2, keep the order they were added
  // in. Each stored y is 40 less than the listed one, as 300 becomes 260 for Wave.
  ASSERT_EQ(field.mAnimBackgrounds.size(), 3u);
  const auto& wave = field.mAnimBackgrounds[0];
  const auto& fly1 = field.mAnimBackgrounds[1];
  const auto& fly2 = field.mAnimBackgrounds[2];
  EXPECT_EQ(wave.name, "Wave");
  ASSERT_NE(wave.mesh, nullptr);
  EXPECT_EQ(wave.mesh->mLoop, 1);
  EXPECT_EQ(wave.y, 260.0f);
  EXPECT_EQ(fly1.x, 100.0f);
  EXPECT_EQ(fly1.y, 160.0f);
  EXPECT_EQ(fly2.x, 300.0f);
  EXPECT_EQ(fly2.y, 360.0f);
  EXPECT_EQ(fly2.layer, 2);
  EXPECT_EQ(fly2.meshFlag, 0);
  ASSERT_NE(fly1.sprite, nullptr);
  EXPECT_EQ(fly1.sprite, fly2.sprite);
  EXPECT_EQ(mWorld.mReports.Count(), 0u);

  // The shared sprite advances once per record.
  field.Update(0.25f);
  EXPECT_FLOAT_EQ(fly1.sprite->mDrawExTime, 0.5f);
}

TEST_F(AnimBackgrounds, TypeAboveThreeUsesTheFirstSetOfFiles) {
  mWorld.Write("obj1.jpg", TestSupport::EncodeJpeg(128, 48, 3, TestSupport::SolidPixels(128, 48, {200, 0, 0})));
  GameField field;
  field.SetBackground(7);
  EXPECT_EQ(field.mBackgroundType, 0);
  ASSERT_NE(field.mTiles, nullptr);
  EXPECT_EQ(field.mTiles->GetImageName(), "obj1.jpg");
  EXPECT_EQ(field.mTiles->mFrames.size(), 4u);
  field.AddAnimBackground(Info("Fly", 0, 0, 0, 1));
  EXPECT_EQ(mWorld.mReports.Count(), 0u) << "animbk1.lua exists, animbk8.lua would not";
  EXPECT_EQ(field.GetFloorType(0, 0), 0);
  // Ground 182 is floor on type 0 but not on 1, so the same code also shows that the type in force
  // is 0.
  field.SetGroundTile(0, 0, 182);
  EXPECT_EQ(field.GetFloorType(0, 0), 1);
}

TEST_F(AnimBackgrounds, SheetCutsInto64By24Frames) {
  mWorld.Write("obj3.jpg", TestSupport::EncodeJpeg(200, 80, 3, TestSupport::SolidPixels(200, 80, {0, 0, 200})));
  GameField field;
  field.SetBackground(2);
  ASSERT_NE(field.mTiles, nullptr);
  // 200 / 64 and 80 / 24 both give 3 with 8 pixels left over. Frames run row by row: frame 4 is
  // column 1 of row 1, and its Rect holds edges, not a size: left 64, top 24, right 128, bottom
  // 48.
  ASSERT_EQ(field.mTiles->mFrames.size(), 9u);  // 3 columns x 3 rows, the rest cut off
  EXPECT_EQ(field.mTiles->mFrames[4], Orvik::Rect(64, 24, 128, 48));
  EXPECT_EQ(field.mTiles->mFrames[8], Orvik::Rect(128, 48, 192, 72));
}

TEST_F(AnimBackgrounds, MissingSheetHasNoFramesAndDrawsNothing) {
  // No obj2.jpg is written, so type 1 has no sheet. mTiles still exists but holds no frames, so
  // the null check alone does not tell that there is nothing to draw.
  GameField field;
  field.SetBackground(1);
  ASSERT_NE(field.mTiles, nullptr);
  EXPECT_TRUE(field.mTiles->mFrames.empty());
  // Ground, back tile and wet mark give both passes something to draw, so the empty draw list at
  // the end does not come from an empty field.
  field.SetGroundTile(0, 0, 5);
  field.AddBackTile(0, 0, 0, 5);
  field.AddWaterGround(0, 0);
  mWorld.Device().mDraws.clear();
  mWorld.Render().BeginScene(nullptr);
  for (uint16_t pass = 0; pass < 2; ++pass) {
    field.mDrawPass = pass;
    field.Draw();
  }
  field.DrawFrontTiles(0, 0);
  mWorld.Render().EndScene();
  EXPECT_TRUE(mWorld.Device().mDraws.empty());
}

}  // namespace
