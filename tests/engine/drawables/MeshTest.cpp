// Grid meshes and key-framed meshes: the grid a table describes, its
// texture coordinates, the cells a draw hands over, and the key frames.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/render/AnimatedMesh.h"
#include "engine/render/Mesh.h"
#include "tests/engine/drawables/DrawableWorld.h"

using Orvik::AnimatedMesh;
using Orvik::Mesh;
using Orvik::Rect;
using TestSupport::DrawableWorld;

namespace {

// The image is 512 x 256, so texture coordinates in these tests are pixels divided by 512 across
// and by 256 down.
class MeshTest : public testing::Test {
 protected:
  MeshTest() {
    mWorld.Write("water.png", TestSupport::EncodePng(512, 256, TestSupport::SolidPixels(512, 256, {0, 0, 200, 255})));
  }

  // The body becomes part of a Water table. Another call replaces mesh.lua, and the key-framed
  // variant below uses a file of its own.
  Mesh* FromLua(const std::string& body) {
    mWorld.Write("mesh.lua", "Water = { Image = \"water.png\", " + body + " }");
    return mWorld.Sprites().CreateMeshFromScript("mesh.lua", "Water");
  }

  AnimatedMesh* AnimatedFromLua(const std::string& body) {
    mWorld.Write("anim.lua", "Water = { Image = \"water.png\", " + body + " }");
    return mWorld.Sprites().CreateAnimatedMeshFromScript("anim.lua", "Water");
  }

  // Quads the device drew in one scene around `draw`.
  template <class Draw>
  unsigned QuadsDrawn(Draw draw) {
    // Clearing first limits the count to this scene. The recorded draws are left in place
    // afterwards, so a test can go on to inspect their vertices.
    mWorld.Device().mDraws.clear();
    mWorld.Render().BeginScene(nullptr);
    draw();
    mWorld.Render().EndScene();
    unsigned quads = 0;
    // A device call can carry several quads, so the counts are added up instead of counting calls.
    for (const auto& call : mWorld.Device().mDraws) quads += call.mCount;
    return quads;
  }

  DrawableWorld mWorld;
};

TEST_F(MeshTest, ImageMeshIsOneCellOfTheGivenSize) {
  Mesh* mesh = mWorld.Sprites().CreateMesh("water.png", 512, 256);
  // Four grid points, two by two, enclose a single cell.
  ASSERT_EQ(mesh->mGrid.size(), 4u);
  EXPECT_EQ(QuadsDrawn([&] { mesh->Draw(0, 0, 1, 1); }), 1u);
  const auto& quad = mWorld.Device().mDraws[0].mVertices;
  EXPECT_EQ(quad[0].x, 0.0f);
  EXPECT_EQ(quad[0].y, 0.0f);
  // Vertex 2 is the corner opposite vertex 0, so together they give the full extent of the quad.
  EXPECT_EQ(quad[2].x, 512.0f);
  EXPECT_EQ(quad[2].y, 256.0f);
  EXPECT_FLOAT_EQ(quad[2].u, 1.0f);
  EXPECT_FLOAT_EQ(quad[2].v, 1.0f);
}

// NumsCell counts grid points, so 5 x 3 points enclose 4 x 2 = 8 cells. The spacing still divides
// by the point count, 400 / 5 = 80 and 90 / 3 = 30, which puts the last point at 320, 60 and not
// at 400, 90.
TEST_F(MeshTest, NumsCellAndMeshSizeGiveTheGrid) {
  Mesh* mesh = FromLua("NumsCell = {5, 3}, MeshSize = {400, 90}");
  EXPECT_EQ(mesh->mGrid.size(), 15u);
  EXPECT_EQ(mesh->mCellWidth, 80.0f);
  EXPECT_EQ(mesh->mCellHeight, 30.0f);
  EXPECT_EQ(mesh->GridVertex(4, 2).x, 320.0f);
  EXPECT_EQ(mesh->GridVertex(4, 2).y, 60.0f);
  EXPECT_EQ(QuadsDrawn([&] { mesh->Draw(0, 0, 10, 10); }), 8u) << "counts are cut to the grid's cells";
  EXPECT_EQ(QuadsDrawn([&] { mesh->Draw(0, 0, 2, 1); }), 2u);
}

struct GridCase {
  std::string name;
  std::string body;
  // Both numbers are grid points, one more than the cells in that direction.
  uint16_t columns;
  uint16_t rows;
};

void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }

// Takes the image and the loaders from MeshTest and adds only the parameter, so the plain tests
// and the table share one setup.
class MeshGrid : public MeshTest, public testing::WithParamInterface<GridCase> {};

TEST_P(MeshGrid, SizeFromTheTable) {
  Mesh* mesh = FromLua(GetParam().body);
  EXPECT_EQ(mesh->mNumsCellX, GetParam().columns);
  EXPECT_EQ(mesh->mNumsCellY, GetParam().rows);
  // Widening one factor first makes the product a size_t; two uint16_t values would otherwise be
  // multiplied as int.
  EXPECT_EQ(mesh->mGrid.size(), static_cast<std::size_t>(GetParam().columns) * GetParam().rows);
}

// Two points a side is the minimum, since fewer enclose no cell. The sides are limited separately,
// so {-5, 3} gives 2 x 3, but a table with only one number is ignored as a whole and {7} gives 2 x
// 2.
const std::vector<GridCase> kGridCases = {
    {"AbsentIsTwoByTwo", "", 2, 2},
    {"BelowTwoIsRaisedToTwo", "NumsCell = {1, 0}", 2, 2},
    {"ShortTableIsTwoByTwo", "NumsCell = {7}", 2, 2},
    {"WrongTypeIsTwoByTwo", "NumsCell = \"big\"", 2, 2},
    {"NegativeIsRaisedToTwo", "NumsCell = {-5, 3}", 2, 3},
    {"HugeGridIsCut", "NumsCell = {100000, 3}", Mesh::kMaxGridSide, 3},
};

INSTANTIATE_TEST_SUITE_P(Lua, MeshGrid, testing::ValuesIn(kGridCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(MeshTest, HugeGridIsLogged) {
  FromLua("NumsCell = {100000, 3}");
  EXPECT_TRUE(mWorld.Logged("Mesh grid 100000 x 3 cut to 256 x 3"));
}

// Here the spacing divides by the cells, 512 / 2 = 256 and 256 / 2 = 128, so the last point lands
// on the image's far corner. That differs from a grid with a MeshSize.
TEST_F(MeshTest, WithoutMeshSizeTheGridSpansTheImage) {
  Mesh* mesh = FromLua("NumsCell = {3, 3}");
  EXPECT_EQ(mesh->GridVertex(2, 2).x, 512.0f);
  EXPECT_EQ(mesh->GridVertex(2, 2).y, 256.0f);
}

// The three columns sample pixels 128, 256 and 384 of 512, giving u of 0.25, 0.5 and 0.75. The
// lower row samples pixel 128 of 256, giving v of 0.5.
TEST_F(MeshTest, SrcRectSpreadsOverTheGrid) {
  Mesh* mesh = FromLua("NumsCell = {3, 2}, MeshSize = {300, 100}, SrcRect = {128, 0, 384, 128}");
  EXPECT_EQ(mesh->mSrcRect, Rect(128, 0, 384, 128));
  EXPECT_FLOAT_EQ(mesh->GridVertex(0, 0).u, 0.25f);
  EXPECT_FLOAT_EQ(mesh->GridVertex(1, 0).u, 0.5f);
  EXPECT_FLOAT_EQ(mesh->GridVertex(2, 1).u, 0.75f);
  EXPECT_FLOAT_EQ(mesh->GridVertex(2, 1).v, 0.5f);
}

TEST_F(MeshTest, OffsetVertexUVMovesOneVertexAndIgnoresOutOfRange) {
  Mesh* mesh = FromLua("NumsCell = {3, 3}");
  const float before = mesh->GridVertex(0, 1).u;
  // The arguments are row then column, the reverse of GridVertex: row 1, column 0 here is
  // GridVertex(0, 1) below.
  mesh->OffsetVertexUV(1, 0, 0.01f, 0);
  EXPECT_FLOAT_EQ(mesh->GridVertex(0, 1).u, before + 0.01f);
  EXPECT_FLOAT_EQ(mesh->GridVertex(0, 0).u, 0.0f);
  const auto grid = mesh->mGrid;
  // Index 3 is the first one past a side of three points, tried once as the row and once as the
  // column.
  mesh->OffsetVertexUV(3, 0, 1, 1);
  mesh->OffsetVertexUV(0, 3, 1, 1);
  for (std::size_t k = 0; k < grid.size(); ++k) EXPECT_EQ(mesh->mGrid[k].u, grid[k].u);
}

TEST_F(MeshTest, ColourGoesIntoTheGridOnly) {
  Mesh* mesh = FromLua("NumsCell = {3, 3}");
  mesh->SetColour(1, 0, 0, 0.5f);
  // The packed colour holds alpha in the top byte, then red, green and blue. An alpha of 0.5
  // becomes 0x80, which is 127.5 rounded up.
  for (const auto& v : mesh->mGrid) EXPECT_EQ(v.diffuse, 0x80FF0000u);
  EXPECT_EQ(mesh->mColour, Orvik::Colour(1, 1, 1, 1));
}

// A missing table still yields a mesh, with an empty grid. Drawing it and changing its coordinates
// must then do nothing and raise no report.
TEST_F(MeshTest, MeshWithoutTableHasNoGridAndDrawsNothing) {
  mWorld.Write("none.lua", "Other = {}");
  Mesh* mesh = mWorld.Sprites().CreateMeshFromScript("none.lua", "Water");
  EXPECT_TRUE(mesh->mGrid.empty());
  EXPECT_EQ(QuadsDrawn([&] { mesh->Draw(0, 0, 5, 5); }), 0u);
  mesh->SetGridSrcRect(0, 0, 10, 10);
  mesh->OffsetVertexUV(0, 0, 1, 1);
  EXPECT_EQ(mWorld.mReports.Count(), 0u);
}

// ---- Key frames -----------------------------------------------------------

// A 2 x 2 grid moving from the unit square at 0 s to one 100 pixels to the
// right at 1 s.
constexpr const char* kSliding =
    "Animation = { FramesList = { {0, 0,0, 10,0, 0,10, 10,10}, {1, 100,0, 110,0, 100,10, 110,10} } }";

// A key frame lists its time first and then x, y pairs row by row. Halfway, the last point lies
// between 10 and 110, hence 60, while its y stays at 10.
TEST_F(MeshTest, KeyFramesInterpolateHalfway) {
  AnimatedMesh* mesh = AnimatedFromLua(kSliding);
  ASSERT_EQ(mesh->mMeshFrames.size(), 2u);
  EXPECT_TRUE(mesh->Update(0.5f));
  EXPECT_FLOAT_EQ(mesh->GridVertex(0, 0).x, 50.0f);
  EXPECT_FLOAT_EQ(mesh->GridVertex(1, 1).x, 60.0f);
  EXPECT_FLOAT_EQ(mesh->GridVertex(1, 1).y, 10.0f);
}

TEST_F(MeshTest, OneShotHoldsTheLastFrameAndReportsTheEnd) {
  AnimatedMesh* mesh = AnimatedFromLua(kSliding);
  EXPECT_TRUE(mesh->Update(0.5f));
  // The clock would reach 1.5 s, past the last key at 1 s, so the mesh holds that key and false
  // tells the caller it has ended. Later updates keep returning false.
  EXPECT_FALSE(mesh->Update(1.0f));
  EXPECT_FLOAT_EQ(mesh->GridVertex(0, 0).x, 100.0f);
  EXPECT_FALSE(mesh->Update(1.0f));
}

TEST_F(MeshTest, LoopingMeshReturnsToTheFirstFrame) {
  AnimatedMesh* mesh = AnimatedFromLua(kSliding);
  mesh->mLoop = 1;
  // Passing the end sets the clock back to 0 and does not carry the extra half second over, so the
  // first key frame shows exactly.
  EXPECT_TRUE(mesh->Update(1.5f));
  EXPECT_FLOAT_EQ(mesh->mTime, 0.0f);
  EXPECT_FLOAT_EQ(mesh->GridVertex(0, 0).x, 0.0f);
}

TEST_F(MeshTest, SingleLoopingFrameShowsItAndReturns) {
  AnimatedMesh* mesh = AnimatedFromLua("Animation = { FramesList = { {0, 1,2, 3,4, 5,6, 7,8} } }");
  mesh->mLoop = 1;
  // With a single key frame there is nothing to loop through: the update applies its points and
  // returns false even though mLoop is set.
  EXPECT_FALSE(mesh->Update(0.1f));
  EXPECT_FLOAT_EQ(mesh->GridVertex(1, 1).x, 7.0f);
}

TEST_F(MeshTest, MissingAnimatedMeshFileIsReportedOnce) {
  AnimatedMesh* mesh = mWorld.Sprites().CreateAnimatedMeshFromScript("gone.lua", "Water");
  EXPECT_EQ(mWorld.mReports.Count(), 1u);
  EXPECT_TRUE(mWorld.mReports.Saw("File not load: gone.lua"));
  // The mesh returned after the failed load has to stay usable, and its update reports that it has
  // not ended.
  EXPECT_TRUE(mesh->Update(1.0f));
}

TEST_F(MeshTest, MeshWithoutKeyFramesNeverEnds) {
  AnimatedMesh* mesh = AnimatedFromLua("NumsCell = {2, 2}");
  EXPECT_TRUE(mesh->mMeshFrames.empty());
  EXPECT_TRUE(mesh->Update(10.0f));
}

TEST_F(MeshTest, KeyFrameWithTooFewPointsIsRefusedAndLogged) {
  // The middle frame lacks its last point; applying it would read past it.
  AnimatedMesh* mesh = AnimatedFromLua(
      "Animation = { FramesList = { {0, 0,0, 10,0, 0,10, 10,10}, {0.5, 1,1, 2,2, 3,3}, "
      "{1, 100,0, 110,0, 100,10, 110,10} } }");
  // The log gives the points the grid needs, 4, and the points the frame has, 3.
  EXPECT_TRUE(mWorld.Logged("ERROR cr=4,s=3.000000"));
  ASSERT_EQ(mesh->mMeshFrames.size(), 2u);
  EXPECT_FLOAT_EQ(mesh->mMeshFrames[1].mTime, 1.0f);
  // With the short frame gone, the outer two are neighbours, so halfway between 0 and 100 is 50.
  // The refused frame would have put this point at 1.
  mesh->Update(0.5f);
  EXPECT_FLOAT_EQ(mesh->GridVertex(0, 0).x, 50.0f);
}

TEST_F(MeshTest, KeyFramesOfAnotherGridAreNeverApplied) {
  AnimatedMesh* mesh = AnimatedFromLua(kSliding);
  // The loaded key frames hold 4 points while the rebuilt grid has 3 x 2 = 6. Applying them would
  // move some points and leave others, so the update must leave the grid as it is.
  mesh->mNumsCellX = 3;  // the owner rebuilt the grid larger
  mesh->BuildGrid();
  const auto grid = mesh->mGrid;
  EXPECT_TRUE(mesh->Update(0.5f));
  for (std::size_t k = 0; k < grid.size(); ++k) EXPECT_EQ(mesh->mGrid[k].x, grid[k].x);
}

}  // namespace
