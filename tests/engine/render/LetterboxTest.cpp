// The letterbox of full-screen mode and of a window out of the picture's
// shape, the mouse mapping back into the logical space, and where the
// finished picture lands on the back buffer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/LetterboxPresenter.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/RecordingDevice.h"

using Orvik::Rect;
using Orvik::RenderSystem;
using Orvik::Vector2;

namespace {

struct LetterboxCase {
  std::string name;
  bool windowed;
  unsigned screenWidth, screenHeight;
  float letterboxX, letterboxY;
  std::vector<std::pair<Vector2, Vector2>> points;  // screen point -> logical point
  Rect picture;                                     // on a back buffer of the screen's size
};

void PrintTo(const LetterboxCase& c, std::ostream* os) { *os << c.name; }

class Letterbox : public testing::TestWithParam<LetterboxCase> {};

TEST_P(Letterbox, BarsMappingAndPictureFollowTheScreen) {
  const LetterboxCase& c = GetParam();
  RenderSystem render(std::make_unique<TestSupport::RecordingDevice>(), nullptr, 1024u, 768u, c.windowed);
  render.ComputeLetterbox(c.screenWidth, c.screenHeight);
  EXPECT_FLOAT_EQ(render.mLetterboxX, c.letterboxX);
  EXPECT_FLOAT_EQ(render.mLetterboxY, c.letterboxY);
  for (const auto& [screen, logical] : c.points) {
    const Vector2 got = render.ScreenToVirtual(screen);
    EXPECT_NEAR(got.x, logical.x, 1e-3) << "from " << screen.x << ", " << screen.y;
    EXPECT_NEAR(got.y, logical.y, 1e-3) << "from " << screen.x << ", " << screen.y;
  }
  EXPECT_EQ(Orvik::LetterboxPresenter::PictureRect(render, c.screenWidth, c.screenHeight), c.picture);
}

const LetterboxCase kLetterboxCases[] = {
    {"WindowedMapsPointsToThemselves", true, 1024, 768, 0, 0,
     {{{0, 0}, {0, 0}}, {{17, 33}, {17, 33}}, {{1024, 768}, {1024, 768}}}, {0, 0, 1024, 768}},
    {"WideScreenHasBarsLeftAndRight", false, 1920, 1080, 240, 0,
     {{{240, 0}, {0, 0}}, {{1680, 1080}, {1024, 768}}, {{960, 540}, {512, 384}}, {{0, 0}, {-170.6667f, 0}}},
     {128, 0, 896, 768}},
    {"TallScreenHasBarsAboveAndBelow", false, 1280, 1024, 0, 32,
     {{{0, 32}, {0, 0}}, {{1280, 992}, {1024, 768}}, {{640, 512}, {512, 384}}}, {0, 24, 1024, 744}},
    {"FourByThreeScreenHasNoBars", false, 800, 600, 0, 0,
     {{{400, 300}, {512, 384}}, {{800, 600}, {1024, 768}}}, {0, 0, 1024, 768}},
    // Another program resized the window out of the picture's shape.
    {"WideWindowHasBarsLeftAndRight", true, 1200, 700, (1200.0f - 1024.0f * 700.0f / 768.0f) / 2.0f, 0,
     {{{(1200.0f - 1024.0f * 700.0f / 768.0f) / 2.0f, 0}, {0, 0}}, {{600, 350}, {512, 384}}}, {113, 0, 910, 768}},
    {"TallWindowHasBarsAboveAndBelow", true, 800, 700, 0, 50,
     {{{0, 50}, {0, 0}}, {{800, 650}, {1024, 768}}}, {0, 54, 1024, 712}},
    // Less than a pixel off the picture's shape (a window shrunk to the
    // work area): stretched, as the picture's own shape is.
    {"NearlyFourByThreeWindowHasNoBars", true, 902, 677, 0, 0, {}, {0, 0, 1024, 768}},
};

INSTANTIATE_TEST_SUITE_P(RenderSystem, Letterbox, testing::ValuesIn(kLetterboxCases),
                         [](const testing::TestParamInfo<LetterboxCase>& info) { return info.param.name; });

TEST(LetterboxMapping, ZeroSizedOutputIsTakenAsOnePixel) {
  RenderSystem render(std::make_unique<TestSupport::RecordingDevice>(), nullptr, 1024u, 768u, false);
  render.ComputeLetterbox(0, 0);
  const Vector2 got = render.ScreenToVirtual({1, 1});
  EXPECT_TRUE(std::isfinite(got.x));
  EXPECT_TRUE(std::isfinite(got.y));
}

}  // namespace
