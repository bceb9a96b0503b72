// The four level backgrounds: which one a type gives, their water pins, how
// far their turning parts, water and birds move in a given time, and their
// draw order read back from the render texture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/render/AnimatedSprite.h"
#include "engine/render/Mesh.h"
#include "engine/render/TextureManager.h"
#include "game/game/Background.h"
#include "game/game/Bk01.h"
#include "game/game/Bk02.h"
#include "game/game/Bk03.h"
#include "game/game/Bk04.h"
#include "tests/engine/drawables/DrawableWorld.h"
#include "tests/game/game/PixelChecks.h"

using TestSupport::DrawableWorld;
using TestSupport::Rgba;

namespace {

// Holds a pointer because std::type_info cannot be copied. The object it points to lives as long
// as the program.
struct TypeCase {
  uint8_t type;
  const std::type_info* expected;
};

// The cast prints a number; a uint8_t would be streamed as a character.
void PrintTo(const TypeCase& c, std::ostream* os) { *os << int(c.type); }

class BackgroundType : public testing::TestWithParam<TypeCase> {};

TEST_P(BackgroundType, PicksTheClass) {
  const std::unique_ptr<Background> background = Background::Create(GetParam().type);
  // typeid of the dereferenced pointer gives the class of the object itself, not the declared
  // Background.
  EXPECT_EQ(typeid(*background), *GetParam().expected);
}

// Types 0 to 3 have a class each. Larger values fall back to Bk01, checked just past the end, at 7
// and at 255, the largest a byte can hold.
INSTANTIATE_TEST_SUITE_P(Types, BackgroundType,
                         testing::Values(TypeCase{0, &typeid(Bk01)}, TypeCase{1, &typeid(Bk02)},
                                         TypeCase{2, &typeid(Bk03)}, TypeCase{3, &typeid(Bk04)},
                                         TypeCase{4, &typeid(Bk01)}, TypeCase{7, &typeid(Bk01)},
                                         TypeCase{255, &typeid(Bk01)}),
                         [](const testing::TestParamInfo<TypeCase>& info) {
                           // to_string promotes the byte to int, which gives names such as
                           // Type255, made only of the letters and digits GoogleTest accepts.
                           return "Type" + std::to_string(info.param.type);
                         });

// A square image of one colour, so a pixel read back tells which image was drawn there.
std::string Png(int size, std::vector<uint8_t> rgba) {
  return TestSupport::EncodePng(size, size, TestSupport::SolidPixels(size, size, std::move(rgba)));
}

// A water table of columns x rows vertices over a 64 x 64 image.
std::string WaterTable(const std::string& name, int columns, int rows) {
  // The two counts are vertices, not cells: 3 columns and 10 rows make a mesh of 30 vertices.
  return name + " = { Image = \"water.png\", NumsCell = {" + std::to_string(columns) + ", " + std::to_string(rows) +
         "}, MeshSize = {640, 640} }\n";
}

// Birds on a still path at (300, 300) unless a table says otherwise; a
// bird sheet of `frames` frames.
std::string BirdsFile(int frames, const std::string& paths = {}) {
  // At a velocity of 0.001 the birds practically stay at the start of their path during a test,
  // which lets the pixel checks look for them at (300, 300).
  return "Bird = { Image = \"bird.png\", Animation = { FramesCols = " + std::to_string(frames) +
         ", FramesRows = 1, NumFrames = " + std::to_string(frames) + " } }\n" +
         (paths.empty() ? "BirdPath1 = { Velocity = 0.001, Loop = 1, List2 = { {300, 300}, {300, 1300} } }\n"
                          "BirdPath2 = { Velocity = 0.001, Loop = 1, List2 = { {300, 300}, {300, 1300} } }\n"
                        : paths);
}

class Backgrounds : public testing::Test {
 protected:
  // GL is off by default; tests that only look at fields and recorded draws do without it.
  explicit Backgrounds(bool gl = false) : mWorld(gl) {
    mWorld.Write("water.png", Png(64, {0, 0, 200, 255}));
    // 256 x 64 pixels give four frames of 64 x 64, matching the four columns in the bird and cow
    // tables.
    mWorld.Write("bird.png", TestSupport::EncodePng(256, 64, TestSupport::SolidPixels(256, 64, {255, 255, 255, 255})));
    mWorld.Write("sky.png", Png(64, {0, 200, 0, 255}));
    mWorld.Write("mill01.png", Png(64, {90, 60, 30, 255}));  // looked up whatever the case
    mWorld.Write("bk03_whell.png", Png(128, {90, 60, 30, 255}));
    for (const char* n : {"01", "02", "03", "04"}) {
      mWorld.Write(std::string("bk") + n + "_sky.lua",
                   "Sky = { Image = \"sky.png\", DrawEx = { {770, 465, 1, 1, 0, 0, 0, 0}, {770, 465, 1, 1, 0, 0, 0, 9} } }");
    }
    mWorld.Write("bk01_birds.lua", BirdsFile(4));
    mWorld.Write("bk03_birds.lua", BirdsFile(4));
    mWorld.Write("bk04_birds.lua", BirdsFile(4));
    mWorld.Write("bk01_water.lua", WaterTable("Wat1", 2, 4));
    // The order matters to the tests: river_1 becomes water 0 and pond water 1.
    mWorld.Write("bk03_water.lua", WaterTable("river_1", 2, 8) + WaterTable("pond", 2, 2));
    mWorld.Write("bk04_water.lua", WaterTable("river_1", 2, 15));
    mWorld.Write("bk03_animal.lua",
                 "Cow = { Image = \"bird.png\", Animation = { FramesCols = 4, FramesRows = 1, NumFrames = 4 } }\n"
                 "AllObjects = { {100, 600, \"Cow\", 1, 1, 1, 1} }\n");
  }

  // Returns the concrete class instead of the base, so a test can reach its sails, wheel or
  // waters. Load is a separate call after construction.
  template <class T>
  std::unique_ptr<T> Loaded() {
    auto background = std::make_unique<T>();
    background->Load();
    return background;
  }

  static void Run(Background& background, float seconds, float step = 0.1f) {
    // Rounded to the nearest count, since a float quotient such as 0.5 / 0.05 can come out just
    // below 10 and would lose a step when truncated.
    const int steps = static_cast<int>(std::lround(seconds / step));
    for (int i = 0; i < steps; ++i) EXPECT_TRUE(background.Update(step));
  }

  DrawableWorld mWorld;
};

TEST_F(Backgrounds, LoadMakesEachPartWithoutReports) {
  // The inner block destroys all four backgrounds before the sprites are counted again, so a
  // sprite that one of them kept would show as a difference.
  const std::size_t before = mWorld.Sprites().GetCount();
  {
    auto bk1 = Loaded<Bk01>();
    EXPECT_NE(bk1->mSky, nullptr);
    EXPECT_EQ(bk1->mBirds.GetUsed(), 2);
    EXPECT_EQ(bk1->mBirdAlpha, 0.5f);
    EXPECT_EQ(bk1->mWaters.size(), 1u);
    EXPECT_EQ(bk1->mPicture->mSrcRect, Orvik::Rect(0, 0, 1024, 722));
    auto bk2 = Loaded<Bk02>();
    // Bk02 has neither birds nor water, so both members stay empty after a load.
    EXPECT_EQ(bk2->mBirdSprite, nullptr);
    EXPECT_TRUE(bk2->mWaters.empty());
    EXPECT_EQ(bk2->mPicture->mSrcRect, Orvik::Rect(0, 0, 1024, 678));
    auto bk3 = Loaded<Bk03>();
    EXPECT_EQ(bk3->mWaters.size(), 2u);
    EXPECT_EQ(bk3->mAnimals.size(), 1u);
    // The wheel turns by moving its texture coordinates, which leave the range 0 to 1 at the
    // corners. Clamping keeps the opposite edge of the image from showing there.
    EXPECT_EQ(bk3->mWheel->mRenderData.mAddressMode, Orvik::RenderData::kAddressClamp);
    auto bk4 = Loaded<Bk04>();
    EXPECT_EQ(bk4->mPicture->mSrcRect, Orvik::Rect(0, 0, 1024, 768));
    EXPECT_EQ(mWorld.mReports.Count(), 0u);
  }
  EXPECT_EQ(mWorld.Sprites().GetCount(), before) << "every sprite is given back";
  EXPECT_TRUE(mWorld.Logged("Bk01::~Bk01()"));
  EXPECT_TRUE(mWorld.Logged("Bk03::~Bk03()"));
}

TEST_F(Backgrounds, RiverOfTenRowsTakesThePinsOfRowsZeroToNine) {
  // The file normally gives this river 15 rows of 2. Ten rows and a third column show that pins
  // are matched by row and column and not by running index.
  mWorld.Write("bk04_water.lua", WaterTable("river_1", 3, 10));
  auto bk4 = Loaded<Bk04>();
  Orvik::Mesh& river = *bk4->mWaters.at(0).mMesh;
  ASSERT_EQ(river.mGrid.size(), 30u);
  EXPECT_EQ(river.GridVertex(0, 0).x, 708.0f);
  EXPECT_EQ(river.GridVertex(1, 0).y, 420.0f);
  EXPECT_EQ(river.GridVertex(0, 9).x, 261.0f);
  EXPECT_EQ(river.GridVertex(1, 9).y, 720.0f);
  EXPECT_EQ(river.GridVertex(2, 9).x, 2 * river.mCellWidth) << "no pin for a third column";
  EXPECT_EQ(river.GridVertex(2, 9).y, 9 * river.mCellHeight);
}

// The meshes here are smaller than the set of pins. Pins with a matching vertex must still be
// applied, and the rest must not write past the grid.
TEST_F(Backgrounds, WaterPinsSkipVerticesTheMeshLacks) {
  mWorld.Write("bk01_water.lua", WaterTable("Wat1", 2, 2));
  mWorld.Write("bk03_water.lua", WaterTable("river_1", 2, 3) + "pond = {}");
  auto bk1 = Loaded<Bk01>();
  Orvik::Mesh& wat = *bk1->mWaters.at(0).mMesh;
  ASSERT_EQ(wat.mGrid.size(), 4u);
  // In a 2 x 2 mesh index 3 is column 1 of row 1, the last vertex there is.
  EXPECT_EQ(wat.mGrid[3].x, 577.0f);
  EXPECT_EQ(wat.mGrid[3].y, 447.0f);
  auto bk3 = Loaded<Bk03>();
  Orvik::Mesh& river = *bk3->mWaters.at(0).mMesh;
  ASSERT_EQ(river.mGrid.size(), 6u);
  EXPECT_EQ(river.GridVertex(1, 2).x, 341.0f);
  EXPECT_EQ(river.GridVertex(1, 2).y, 409.0f);
  Orvik::Mesh& pond = *bk3->mWaters.at(1).mMesh;
  ASSERT_TRUE(pond.HasGrid()) << "an empty table still makes the default grid";
  EXPECT_EQ(pond.GridVertex(1, 1).x, 1023.0f);
  EXPECT_EQ(mWorld.mReports.Count(), 0u);
}

// Measures the turn of the texture from one corner: the direction from the centre to its
// coordinates now, less the direction at the start. The difference may be off by a full turn, so
// callers pass it through Wrapped.
float Angle(Orvik::Mesh& mesh) {
  // The top-left vertex starts at (0, 0), the centre is (0.5, 0.5).
  const Orvik::RenderVertex& v = mesh.GridVertex(0, 0);
  return std::atan2(v.v - 0.5f, v.u - 0.5f) - std::atan2(-0.5f, -0.5f);
}

// remainder brings the angle into the range from -pi to pi, which removes whole turns before
// comparing.
float Wrapped(float angle) { return std::remainder(angle, 2.0f * static_cast<float>(M_PI)); }

// A hundred steps of 0.1 second. The sails turn 0.1 radian per second and reach 1.0, and the wheel
// turns the other way at 0.125 and reaches -1.25. The v coordinate of Wat1 and the river falls by
// 0.01 per second and that of the pond by 0.005, hence 0.1 and 0.05 after ten seconds.
TEST_F(Backgrounds, TenSecondsTurnSailsWheelAndWater) {
  auto bk1 = Loaded<Bk01>();
  auto bk3 = Loaded<Bk03>();
  // The starting values are copied first, because Update changes the coordinates in place.
  const float wat = bk1->mWaters[0].mMesh->mGrid[0].v;
  const float river = bk3->mWaters[0].mMesh->mGrid[0].v;
  const float pond = bk3->mWaters[1].mMesh->mGrid[3].v;
  const float sailCorner = bk1->mSails[1]->GridVertex(1, 1).x;
  Run(*bk1, 10.0f);
  Run(*bk3, 10.0f);
  for (Orvik::Mesh* sail : bk1->mSails) EXPECT_NEAR(Wrapped(Angle(*sail)), 1.0f, 1e-3f);
  EXPECT_NEAR(Wrapped(Angle(*bk3->mWheel)), -1.25f, 1e-3f);
  EXPECT_EQ(bk1->mSails[1]->GridVertex(1, 1).x, sailCorner) << "positions stay; only the texture turns";
  EXPECT_NEAR(bk1->mWaters[0].mMesh->mGrid[0].v, wat - 0.1f, 1e-4f);
  EXPECT_NEAR(bk3->mWaters[0].mMesh->mGrid[0].v, river - 0.1f, 1e-4f);
  EXPECT_NEAR(bk3->mWaters[1].mMesh->mGrid[3].v, pond - 0.05f, 1e-4f);
  // The pinned corner keeps its position: only the texture flows over the mesh.
  EXPECT_EQ(bk3->mWaters[1].mMesh->mGrid[3].x, 1023.0f);
  EXPECT_EQ(bk3->mWaters[1].mMesh->mGrid[3].y, 710.0f);
}

TEST_F(Backgrounds, SailsAreBentAtTheirCorners) {
  auto bk1 = Loaded<Bk01>();
  Orvik::Mesh& third = *bk1->mSails[2];
  EXPECT_EQ(third.GridVertex(0, 0).x, 15.0f);
  EXPECT_EQ(third.GridVertex(0, 0).y, 10.0f);
  // The sail image is 64 pixels wide, so a corner drawn in by 15 lies at 49.
  EXPECT_EQ(third.GridVertex(1, 0).x, 64.0f - 15.0f);
  EXPECT_EQ(third.GridVertex(1, 1).y, 64.0f - 15.0f);
}

TEST_F(Backgrounds, BirdsFlapAtTenAndElevenFramesPerSecondAndFly) {
  // Eight frames leave room to tell the two speeds apart before they wrap. The first path names no
  // velocity, the second gives 50.
  mWorld.Write("bk04_birds.lua", BirdsFile(8,
                                           "BirdPath1 = { List2 = { {0, 0}, {1000, 0} } }\n"
                                           "BirdPath2 = { Velocity = 50, List2 = { {0, 0}, {0, 1000} } }\n"));
  auto bk4 = Loaded<Bk04>();
  // After half a second the first bird stands at 10 * 0.5 = frame 5 and the second at 11 * 0.5 =
  // 5.5.
  Run(*bk4, 0.5f, 0.05f);
  EXPECT_EQ(static_cast<int>(bk4->mBirds[0]->mFrame), 5);
  EXPECT_EQ(static_cast<int>(bk4->mBirds[1]->mFrame + 1e-4f), 5);  // 5.5
  EXPECT_NEAR(bk4->mBirds[0]->mPosition.x, 50.0f, 1e-3f) << "100 pixels per second without a velocity";
  // 50 pixels per second for half a second makes 25.
  EXPECT_NEAR(bk4->mBirds[1]->mPosition.y, 25.0f, 1e-3f);
  // At 0.8 seconds in all, the first bird reaches 8.0 and wraps to frame 0, while the second
  // reaches 8.8 and wraps to 0.8.
  Run(*bk4, 0.3f, 0.05f);  // the second passes its eighth frame first
  EXPECT_EQ(static_cast<int>(bk4->mBirds[0]->mFrame), 8 - 8 + 0) << bk4->mBirds[0]->mFrame;
  EXPECT_LT(bk4->mBirds[1]->mFrame, 1.0f);
}

TEST_F(Backgrounds, MissingBirdAndAnimalFramesDrawNothing) {
  mWorld.Write("bk03_birds.lua", "Bird = {}\nBirdPath1 = {}\nBirdPath2 = {}\n");
  mWorld.Write("bk03_animal.lua", "Cow = {}\nAllObjects = { {100, 600, \"Cow\"} }\n");
  auto bk3 = Loaded<Bk03>();
  bk3->mAnimals[0]->mPlaying = 1;  // as if a play had begun
  Run(*bk3, 1.0f);
  // Forgets the draws recorded so far, so the loop below sees only what this scene adds.
  mWorld.Device().mDraws.clear();
  mWorld.Render().BeginScene(nullptr);
  bk3->Draw();
  mWorld.Render().EndScene();
  for (const auto& call : mWorld.Device().mDraws) {
    for (const auto& vertex : call.mVertices) {
      ASSERT_FALSE(vertex.x > 280 && vertex.x < 320 && vertex.y > 280 && vertex.y < 320) << "a bird was drawn";
    }
  }
  EXPECT_EQ(mWorld.mReports.Count(), 0u);
}

// Pixels: water under sky under picture under birds, and each background's
// own parts where they belong.
struct OrderCase {
  // One background type with the height of its picture and the colours expected at fixed points;
  // extra holds the points particular to that background.
  std::string name;
  uint8_t type;
  int height;
  TestSupport::Rgba bird;  // white at the background's bird alpha over red
  std::vector<std::pair<Orvik::Vector2, TestSupport::Rgba>> extra;
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

// Runs the same file set with GL switched on, since these checks read finished pixels.
class BackgroundPixels : public Backgrounds, public testing::WithParamInterface<OrderCase> {
 protected:
  BackgroundPixels() : Backgrounds(true) {}

  void SetUp() override {
    ASSERT_TRUE(mWorld.Gl().Ok()) << mWorld.Gl().Error();
    mTarget = Orvik::_GetTextureManager()->CreateRenderTexture("target");
    ASSERT_NE(mTarget, nullptr);
    // Opaque black, so that a spot where the picture is see-through and nothing lies below reads
    // as kHole.
    mWorld.Render().mClearColour = Orvik::Colour(0, 0, 0, 1);
  }

  // A red picture of the background's height, see-through over a band where
  // every background has water below it.
  void WritePicture(uint8_t type, int height) {
    // Everything is opaque at first. Then rows 380 to 559 are cleared between columns 340 and 899,
    // and the red picture stays solid around that window.
    std::vector<uint8_t> alpha(static_cast<std::size_t>(1024) * height, 255);
    for (int y = 380; y < 560; ++y) {
      for (int x = 340; x < 900; ++x) alpha[static_cast<std::size_t>(y) * 1024 + x] = 0;
    }
    // File names count from 1 and types from 0: type 2 writes bk3.jpg and bk3_a.jpg.
    const std::string stem = "bk" + std::to_string(type + 1);
    mWorld.Write(stem + ".jpg",
                 TestSupport::EncodeJpeg(1024, height, 3, TestSupport::SolidPixels(1024, height, {200, 0, 0})));
    // JPEG has no alpha channel, so the transparency goes into a second, single-channel image of
    // the same size.
    mWorld.Write(stem + "_a.jpg", TestSupport::EncodeJpeg(1024, height, 1, alpha));
  }

  Rgba At(int x, int y) { return mWorld.Gl().PixelAt(mTarget, x, y); }

  Orvik::Texture* mTarget = nullptr;
};

TEST_P(BackgroundPixels, PartsLieInTheirOrder) {
  const OrderCase& c = GetParam();
  WritePicture(c.type, c.height);
  // With two rows the Bk04 river takes only the pins of its first two rows, which is enough to
  // cover the point checked for water.
  mWorld.Write("bk04_water.lua", WaterTable("river_1", 2, 2));
  std::unique_ptr<Background> background = Background::Create(c.type);
  background->Load();
  // One very short step, so that birds and turning parts are still almost where they started when
  // the pixels are read.
  background->Update(0.01f);
  if (auto* bk3 = dynamic_cast<Bk03*>(background.get())) {
    for (AnimatedObject* animal : bk3->mAnimals) animal->mPlaying = 1;  // as if a play had begun
  }
  mWorld.Render().BeginFrame();
  mWorld.Render().BeginScene(mTarget);
  background->Draw();
  mWorld.Render().EndScene();
  // This point lies inside the see-through window and on the sky, which must also cover any water
  // beneath it.
  EXPECT_PRED2(NearColour, At(760, 450), (Rgba{0, 200, 0, 255})) << "the sky through the picture";
  EXPECT_PRED2(NearColour, At(790, 570), (Rgba{200, 0, 0, 255})) << "the picture over the sky";
  EXPECT_PRED2(NearColour, At(300, 300), c.bird) << "a bird over the picture";
  // A frame is 64 pixels wide: at full size a bird centred on x = 300 would reach 332 and cover
  // this point, at half size it ends at 316.
  EXPECT_PRED2(NearColour, At(330, 300), (Rgba{200, 0, 0, 255})) << "birds are drawn at half size";
  for (const auto& [point, colour] : c.extra) {
    EXPECT_PRED2(NearColour, At(static_cast<int>(point.x), static_cast<int>(point.y)), colour)
        << "at (" << point.x << ", " << point.y << ")";
  }
}

// The colour of water.png, expected where the window shows water and no sky.
const Rgba kWater{0, 0, 200, 255};
// The clear colour, expected inside the window where neither water nor sky lies.
const Rgba kHole{0, 0, 0, 255};

// In Bk01 two birds at alpha 0.5 overlap: red 200 becomes 228 and then 242, while green and blue
// go from 0 to 128 and then 192. In Bk03 the wheel's (90, 60, 30) covers the red picture by three
// quarters: 67.5 + 50 gives 118, and the other channels give 45 and 22. Bk02 has no birds, so its
// bird colour is simply that of the picture.
INSTANTIATE_TEST_SUITE_P(
    Backgrounds, BackgroundPixels,
    testing::ValuesIn(std::vector<OrderCase>{
        {"Bk01", 0, 722, {242, 192, 192, 255},  // two half-seen birds on one point
         {{{520, 500}, kWater}, {{860, 390}, kHole}, {{180, 127}, {90, 60, 30, 255}}, {{300, 117}, {90, 60, 30, 255}}}},
        {"Bk03", 2, 710, {255, 255, 255, 255},
         {{{350, 540}, kWater}, {{860, 390}, kHole}, {{312, 300 + 66}, {118, 45, 22, 255}},
          {{100, 600}, {255, 255, 255, 255}}}},
        {"Bk04", 3, 768, {255, 255, 255, 255}, {{{725, 445}, kWater}, {{500, 400}, kHole}}},
        {"Bk02", 1, 678, {200, 0, 0, 255}, {{{500, 400}, kHole}}},
    }),
    [](const testing::TestParamInfo<OrderCase>& info) { return info.param.name; });

}  // namespace
