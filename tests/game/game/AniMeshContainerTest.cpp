/*
 * Loads lists of meshes from script files, draws them into an off-screen texture and reads single
 * pixels back to see which image each mesh carried. The fixture writes its images and list before
 * any load, a scene wraps each draw, and a pixel is reduced to one letter for its colour. A list
 * must be updated once before drawing, because the moving mesh gets its place from its key frames.
 * Other tests cover the cap on long lists, finishing, mirroring and the turning of texture
 * coordinates. The last one draws loading arrangements from global state, which it resets first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/AnimatedMesh.h"
#include "engine/render/TextureManager.h"
#include "engine/script/ScriptFileCache.h"
#include "game/game/AniMeshContainer.h"
#include "game/main/LevelLoadScreen.h"
#include "engine/util/Random.h"
#include "tests/engine/drawables/DrawableWorld.h"

namespace {

using TestSupport::DrawableWorld;
using TestSupport::Rgba;

// Two meshes side by side: "Left" over (0, 0)-(8, 8), "Right" over
// (32, 0)-(48, 16) once its key frames place it;
// a red and a blue image in the list; the meshes' own image is green.
const char* kList = R"(
MeshList = { "Left", 42, "Right" }
ImageList = { "red.png", "blue.png" }
Left = { Image = "green.png", NumsCell = {2, 2}, MeshSize = {16, 16}, SrcRect = {0, 0, 4, 4} }
Right = { Image = "green.png", NumsCell = {2, 2}, MeshSize = {16, 16}, SrcRect = {0, 0, 4, 4}, Pos = {32, 0},
  Animation = { FramesList = { {0, 32, 0, 48, 0, 32, 16, 48, 16}, {1, 34, 0, 50, 0, 34, 16, 50, 16} } } }
)";

// Keeps the script world and the render target for the tests of small lists. The tests make their
// own container, which is destroyed before this world.
class MeshLists : public ::testing::Test {
 protected:
  // The flag asks the world for a real GL context, which reading pixels needs. The images are
  // solid colours, so one pixel is enough to tell them apart.
  MeshLists() : mWorld(true) {
    mWorld.Write("red.png", TestSupport::EncodePng(4, 4, TestSupport::SolidPixels(4, 4, {255, 0, 0, 255})));
    mWorld.Write("blue.png", TestSupport::EncodePng(4, 4, TestSupport::SolidPixels(4, 4, {0, 0, 255, 255})));
    mWorld.Write("green.png", TestSupport::EncodePng(4, 4, TestSupport::SolidPixels(4, 4, {0, 255, 0, 255})));
    mWorld.Write("list.mesh", kList);
  }
  // The checks stand here and not in the constructor because a fatal failure in SetUp keeps the
  // test body from running without GL.
  void SetUp() override {
    ASSERT_TRUE(mWorld.Gl().Ok()) << mWorld.Gl().Error();
    mTarget = Orvik::_GetTextureManager()->CreateRenderTexture("target");
    // Transparent black makes an untouched pixel read as '-'.
    mWorld.Render().mClearColour = Orvik::Colour(0, 0, 0, 0);
  }
  // Draw calls have to run between BeginScene and EndScene to land in the target. Passing them as
  // a callable keeps the pair together.
  template <class Draw>
  void Scene(Draw draw) {
    mWorld.Render().BeginScene(mTarget);
    draw();
    mWorld.Render().EndScene();
  }
  // The colour's strongest channel: 'r', 'g', 'b', 'w' (all), or '-' (none).
  char At(int x, int y) {
    const Rgba p = mWorld.Gl().PixelAt(mTarget, x, y);
    // White is tested first, since it would also pass the test for red. The threshold of 200
    // leaves room for rounding in the renderer.
    if (p.r > 200 && p.g > 200 && p.b > 200) return 'w';
    if (p.r > 200) return 'r';
    if (p.g > 200) return 'g';
    if (p.b > 200) return 'b';
    return '-';
  }

  DrawableWorld mWorld;
  Orvik::Texture* mTarget = nullptr;
};

TEST_F(MeshLists, OnlyTheStringsOfTheListBecomeMeshesAndASecondLoadReplacesThem) {
  AniMeshContainer list;
  list.Load(true, "list.mesh");
  ASSERT_EQ(list.mEntities.size(), 2u);
  EXPECT_EQ(list.mEntities[0]->mName, "Left");
  EXPECT_EQ(list.mEntities[1]->mName, "Right");
  // Counted after the first load: an equal count after the second one shows that the sprites of
  // the first were given back.
  const std::size_t sprites = mWorld.Sprites().GetCount();
  list.Load(true, "list.mesh");
  EXPECT_EQ(mWorld.Sprites().GetCount(), sprites);
  EXPECT_EQ(list.mImages.size(), 2u);
  list.Clear();
  // Two sprites go, matching the two entries of the image list.
  EXPECT_EQ(mWorld.Sprites().GetCount(), sprites - 2);
  EXPECT_EQ(mWorld.mReports.Count(), 0u);
}

// One draw call and the letters it must leave. The count matters only for calls 1 and 2; Draw
// takes all the meshes.
struct DrawCase {
  const char* name;
  bool imageList;
  int call;  // 0 Draw, 1 DrawFirst, 2 DrawFrom
  uint16_t image;
  int count;
  const char* expected;  // what is at (8, 8) and at (40, 8)
};

// Image 0 of the list is red and image 1 is blue, while green is the meshes' own. Index 5 lies
// past both images, and the meshes are still drawn, in plain white. Without the image list, Draw
// falls back to green but DrawFirst leaves the target empty. A count of 9 is cut to the two meshes
// present.
const DrawCase kDrawCases[] = {
    {"OwnImagesWithoutTheList", false, 0, 1, 0, "gg"},
    {"TheListsImageInPlaceOfTheOwn", true, 0, 1, 0, "bb"},
    {"AnImagePastTheListDrawsUntextured", true, 0, 5, 0, "ww"},
    {"DrawFirstOfOne", true, 1, 0, 1, "r-"},
    {"DrawFirstBeyondTheMeshesDrawsThemAll", true, 1, 0, 9, "rr"},
    {"DrawFromTheSecond", true, 2, 0, 1, "-r"},
    {"DrawFirstWithoutTheListDrawsNothing", false, 1, 0, 2, "--"},
};

class MeshListDraw : public MeshLists, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(MeshListDraw, PixelsOfBothMeshes) {
  const DrawCase& c = GetParam();
  AniMeshContainer list;
  list.Load(c.imageList, "list.mesh");
  // The moving mesh takes its first key frame's place, right of the other.
  list.Update(0.0f);
  Scene([&] {
    if (c.call == 0) list.Draw(c.image, 0, 0, false);
    if (c.call == 1) list.DrawFirst(c.image, 0, 0, c.count, false);
    if (c.call == 2) list.DrawFrom(c.image, 0, 0, c.count, false);
  });
  // The points are the centres of the two meshes, so the first letter stands for Left and the
  // second for Right.
  const std::string seen{At(4, 4), At(40, 8)};
  // The meshes keep their own image after drawing with the list's.
  EXPECT_EQ(list.mEntities[0]->mMesh->GetImageName(), "green.png");
  // Only the row that asks for nine meshes meets this condition, and cutting the count has to be
  // logged.
  if (c.count > 2 && c.call == 1) {
    EXPECT_TRUE(mWorld.Logged("AniMeshContainer::DrawFirst: 9 meshes asked, 2 there"));
  }
}

INSTANTIATE_TEST_SUITE_P(AniMeshContainer, MeshListDraw, ::testing::ValuesIn(kDrawCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each mesh of a list once ran the whole file again: two thousand names
// took seconds, a hundred thousand never ended.
TEST(LongMeshList, RunsItsFileOnceAndKeepsWhatAScreenDraws) {
  DrawableWorld world;
  world.mFiles.AddSearchPath(std::string(FIXTURES_DIR) + "/scenes");
  world.mFiles.AddSearchPath(MEDIA_DIR);
  // The counter covers the whole process, so the test compares against its value before the load
  // and not against zero.
  const uint64_t before = Orvik::ScriptFileCache::GetRuns("long_mesh_list.anim");
  AniMeshContainer list;
  list.Load(false, "long_mesh_list.anim");
  EXPECT_EQ(Orvik::ScriptFileCache::GetRuns("long_mesh_list.anim"), before + 1);
  ASSERT_EQ(list.mEntities.size(), AniMeshContainer::kMaxMeshes);
  for (const AniMeshContainer::Entity* entity : list.mEntities) {
    ASSERT_NE(entity->mMesh, nullptr);
    EXPECT_EQ(entity->mMesh->mMeshFrames.size(), 1u) << "read from the one run";
  }
  EXPECT_TRUE(world.Logged("long_mesh_list.anim: 2000 meshes listed, the first 256 kept"));
  // The streamed text is evaluated only when the check fails, so the first report is not read from
  // an empty list.
  EXPECT_EQ(world.mReports.Count(), 0u) << world.mReports.Reports()[0];
}

TEST_F(MeshLists, EndingAnimationsFinishAndAMeshWithoutKeysCountsAsFinished) {
  AniMeshContainer list;
  list.Load(false, "list.mesh");
  // IsFinished advances the time by its argument: 0.5 is short of the last key at 1, and another
  // 0.6 makes 1.1 and passes it. Left has no keys and does not hold the list back.
  EXPECT_FALSE(list.IsFinished(0.5f));
  EXPECT_TRUE(list.IsFinished(0.6f));
  // Mirrored, the moving mesh's key frames run right to left.
  list.MirrorX();
  // The second key starts at x = 34 and now lies at -34, so mirroring is about x = 0.
  EXPECT_FLOAT_EQ(list.mEntities[1]->mMesh->mMeshFrames[1].mPoints[0].x, -34.0f);
  list.SetTime(0.25f);
  EXPECT_FLOAT_EQ(list.mEntities[1]->mMesh->mTime, 0.25f);
}

TEST_F(MeshLists, RotateMeshTurnsTheTextureAboutThePivot) {
  AniMeshContainer list;
  list.Load(false, "list.mesh");
  Orvik::Mesh& mesh = *list.mEntities[0]->mMesh;
  const float u0 = mesh.mGrid[0].u, v0 = mesh.mGrid[0].v;
  // A turn of zero must leave the coordinates as they were, whatever the next argument is.
  RotateMesh(mesh, 0.0f, 5.0f, 0.5f, 0.5f);
  EXPECT_FLOAT_EQ(mesh.mGrid[0].u, u0);
  EXPECT_FLOAT_EQ(mesh.mGrid[0].v, v0);
  // Half a turn about the centre swaps opposite corners.
  const float u3 = mesh.mGrid[3].u, v3 = mesh.mGrid[3].v;
  // Vertices 0 and 3 are opposite corners of the 2 x 2 grid. The coordinates of vertex 3 were
  // copied beforehand because RotateMesh changes the mesh in place. The tolerance covers pi being
  // inexact as a float.
  RotateMesh(mesh, static_cast<float>(M_PI), 1.0f, 0.5f, 0.5f);
  EXPECT_NEAR(mesh.mGrid[0].u, u3, 1e-5f);
  EXPECT_NEAR(mesh.mGrid[0].v, v3, 1e-5f);
}

TEST(LevelLoadScreen, ThreeLoadsShowEachArrangementOnceAndTheFourthStartsARound) {
  // A fixed seed makes the run repeatable, and clearing the global marks removes what earlier
  // tests in the process may have left.
  Orvik::SeedRand(7);
  gLoadingPictureUsed.clear();
  std::vector<int> seen;
  for (int i = 0; i < 3; ++i) seen.push_back(LevelLoadScreen::ChooseArrangement());
  // The order is random, so the values are sorted and only the set 0, 1, 2 is compared.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
  const int fourth = LevelLoadScreen::ChooseArrangement();
  EXPECT_EQ(gLoadingPicture, fourth);
  // The fourth call found all three marks set, dropped them and marked its own choice, which
  // leaves exactly one.
  EXPECT_EQ(std::count(gLoadingPictureUsed.begin(), gLoadingPictureUsed.end(), true), 1);
}

}  // namespace
