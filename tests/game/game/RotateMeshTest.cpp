// Turning a mesh's texture about a pivot given in its source rectangle.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/Mesh.h"
#include "game/game/RotateMesh.h"
#include "tests/engine/drawables/DrawableWorld.h"

namespace {

// One turn to check: the angle is speed times time in radians, the pivot is a fraction of src, and
// the expected u and v are fractions of the whole 128-pixel image, not of src.
struct TurnCase {
  std::string name;
  Orvik::Rect src;
  float speed, time, pivotX, pivotY;
  // Where the top-left vertex's coordinates end up.
  float u, v;
};

// gtest finds this by its name and prints the case's name in a failure instead of the struct's raw
// bytes.
void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }

class TurnedTexture : public testing::TestWithParam<TurnCase> {
 protected:
  TurnedTexture() {
    mWorld.Write("wheel.png", TestSupport::EncodePng(128, 128, TestSupport::SolidPixels(128, 128, {1, 1, 1, 255})));
  }
  TestSupport::DrawableWorld mWorld;
};

TEST_P(TurnedTexture, TopLeftCoordinatesMove) {
  const TurnCase& c = GetParam();
  Orvik::Mesh* mesh = mWorld.Sprites().CreateMesh("wheel.png", 64, 64);
  mesh->SetGridSrcRect(static_cast<int>(c.src.left), static_cast<int>(c.src.top), static_cast<int>(c.src.right),
                       static_cast<int>(c.src.bottom));
  mesh->mSrcRect = c.src;
  // A vertex's screen position is kept to show that the turn changes texture coordinates only and
  // leaves the shape where it was.
  const float x = mesh->GridVertex(1, 1).x;
  RotateMesh(*mesh, c.speed, c.time, c.pivotX, c.pivotY);
  EXPECT_NEAR(mesh->GridVertex(0, 0).u, c.u, 1e-5f);
  EXPECT_NEAR(mesh->GridVertex(0, 0).v, c.v, 1e-5f);
  EXPECT_EQ(mesh->GridVertex(1, 1).x, x);
}

const float kHalfPi = static_cast<float>(M_PI / 2);

// About the centre, the corner lies (-64, -64) from the pivot; a quarter turn makes that (64,
// -64), which is pixel (128, 0), so u = 1 and v = 0. In the last case the pivot is pixel 96 and
// the angle is pi, so corner (64, 64) lands on (128, 128).
INSTANTIATE_TEST_SUITE_P(
    Turns, TurnedTexture,
    testing::ValuesIn(std::vector<TurnCase>{
        {"SpeedZeroKeepsThem", {0, 0, 128, 128}, 0.0f, 5.0f, 0.5f, 0.5f, 0.0f, 0.0f},
        {"QuarterAboutTheCentre", {0, 0, 128, 128}, kHalfPi, 1.0f, 0.5f, 0.5f, 1.0f, 0.0f},
        {"QuarterAboutTheCorner", {0, 0, 128, 128}, kHalfPi, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        {"PivotInAPartOfTheImage", {64, 64, 128, 128}, kHalfPi, 2.0f, 0.5f, 0.5f, 1.0f, 1.0f},
    }),
    [](const testing::TestParamInfo<TurnCase>& info) { return info.param.name; });

}  // namespace
