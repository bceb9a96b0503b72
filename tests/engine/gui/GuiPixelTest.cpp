// What the GUI draws, read back from a render texture: the nine-slice frame
// (corners, cut edge tiles, centre) and the four looks of a button.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/gui/GuiButton.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureManager.h"
#include "tests/engine/gui/GuiWorld.h"

using TestSupport::GuiWorld;
using TestSupport::Rgba;

namespace {

// None of the drawn colours is black, so a pixel that matches kClear was not covered by any piece.
const Rgba kRed{255, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};
const Rgba kBlue{0, 0, 255, 255};
const Rgba kWhite{255, 255, 255, 255};
const Rgba kYellow{255, 255, 0, 255};
const Rgba kCyan{0, 255, 255, 255};
const Rgba kMagenta{255, 0, 255, 255};
const Rgba kOrange{255, 128, 0, 255};
const Rgba kGrey{128, 128, 128, 255};
const Rgba kClear{0, 0, 0, 0};

bool Near(const Rgba& a, const Rgba& b) { return TestSupport::NearRgb(a, b); }

// A 96 x 96 frame sheet cut in 32-pixel thirds: four coloured corners, four
// coloured edges and a grey centre.
std::string FramePng() {
  // Indexed by row and then column, so the first group is the top of the sheet: red corner, yellow
  // edge, green corner.
  const Rgba pieces[3][3] = {{kRed, kYellow, kGreen}, {kMagenta, kGrey, kOrange}, {kBlue, kCyan, kWhite}};
  std::vector<uint8_t> rgba;
  for (int y = 0; y < 96; ++y) {
    for (int x = 0; x < 96; ++x) {
      // Whole-number division picks the third: pixel x 40, y 70 gives column 1, row 2, which is
      // cyan.
      const Rgba& c = pieces[y / 32][x / 32];
      rgba.insert(rgba.end(), {static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g), static_cast<uint8_t>(c.b), 255});
    }
  }
  return TestSupport::EncodePng(96, 96, rgba);
}

class GuiPixelTest : public testing::Test {
 protected:
  GuiPixelTest() : mWorld(true) {}

  void SetUp() override {
    ASSERT_TRUE(mWorld.mDrawables.Gl().Ok()) << mWorld.mDrawables.Gl().Error();
    mWorld.Write("frame.png", FramePng());
    mTarget = Orvik::_GetTextureManager()->CreateRenderTexture("target");
    ASSERT_NE(mTarget, nullptr);
    mWorld.mDrawables.Render().mClearColour = Orvik::Colour(0, 0, 0, 0);
  }

  // Draws the container straight into the target without running a GUI frame, so the picture shows
  // the state left by the last Load or Mouse call.
  void Draw(Orvik::GuiContainer* container) {
    mWorld.mDrawables.Render().BeginScene(mTarget);
    container->Draw();
    mWorld.mDrawables.Render().EndScene();
  }

  Rgba At(int x, int y) { return mWorld.mDrawables.Gl().PixelAt(mTarget, x, y); }

  GuiWorld mWorld;
  Orvik::Texture* mTarget = nullptr;
};

// A macro, so that a failure names the line of the probe itself. It ends in a stream, which lets a
// caller append more with <<, and it calls At, so it works only inside this fixture's tests.
#define EXPECT_PIXEL(x, y, colour) EXPECT_PRED2(Near, At(x, y), colour) << "at (" << (x) << ", " << (y) << ")"

TEST_F(GuiPixelTest, NineSliceFrameTilesEdgesAndCutsTheLastTile) {
  // 200 x 150 at (100, 100): six and a quarter edge tiles across.
  Draw(mWorld.Load(R"(Window = { Image = "frame.png", SrcRect = {0, 0, 96, 96}, Pos = {100, 100},
      WinEx = { WinSize = {200, 150}, AngleScrSize = {32, 32} } })"));
  // The frame covers x 100 to 300 and y 100 to 250, with corners of 32: the right ones start at x
  // 268, the bottom ones at y 218.
  EXPECT_PIXEL(110, 110, kRed);
  EXPECT_PIXEL(290, 110, kGreen);
  EXPECT_PIXEL(110, 240, kBlue);
  EXPECT_PIXEL(290, 240, kWhite);
  EXPECT_PIXEL(200, 110, kYellow);
  // The last tile across starts at x 260 and is cut at 268, so 266 shows that the cut piece is
  // drawn. Likewise y 215 below falls in the last tile down, which runs from 196 to the cut at
  // 218.
  EXPECT_PIXEL(266, 110, kYellow);
  EXPECT_PIXEL(200, 240, kCyan);
  EXPECT_PIXEL(110, 175, kMagenta);
  EXPECT_PIXEL(110, 215, kMagenta);
  EXPECT_PIXEL(290, 175, kOrange);
  EXPECT_PIXEL(200, 175, kGrey);
  EXPECT_PIXEL(266, 215, kGrey);
  // These two lie 5 pixels past the right and bottom edges, where an uncut last tile or a
  // misplaced corner could spill.
  EXPECT_PIXEL(305, 110, kClear);
  EXPECT_PIXEL(200, 255, kClear);
}

TEST_F(GuiPixelTest, FrameWithoutRoomForEdgesDrawsOnlyItsCorners) {
  // Corners of 48 on a 96 sheet leave edges of width 0; of 64, negative.
  for (const char* corner : {"48", "64"}) {
    // The name goes into the layout as the global table and to Load as the table to read; the two
    // must be the same.
    const std::string table = std::string("Frame") + corner;
    Draw(mWorld.Load(table + R"( = { Image = "frame.png", SrcRect = {0, 0, 96, 96}, Pos = {100, 100},
        WinEx = { WinSize = {200, 200}, AngleScrSize = {)" + corner + ", " + corner + "} } }", table));
    EXPECT_PIXEL(105, 105, kRed) << corner;
    // The frame spans 100 to 300, so this is its middle and the next probe lies on its top edge.
    // Corners of 48 end at 148 and those of 64 at 164, so neither reaches x 200.
    EXPECT_PIXEL(200, 200, kClear) << corner;
    EXPECT_PIXEL(200, 105, kClear) << corner;
  }
}

struct LookCase {
  const char* name;
  bool disabledRect;
  float x, y;
  // One frame is run for each entry with the mouse staying at x, y, so {false, true} hovers first
  // and presses in the next frame.
  std::vector<bool> presses;  // the left button per frame
  bool disabled;
  Rgba want;
};

// The last two rows keep the mouse over the button, so they also show that being disabled wins
// over hovering and pressing.
const LookCase kLooks[] = {
    {"NormalAway", true, 500, 500, {false}, false, kRed},
    {"OverWhenHovered", true, 110, 110, {false}, false, kGreen},
    {"PressedWhileHeldOver", true, 110, 110, {false, true}, false, kBlue},
    {"OverRightAfterAClick", true, 110, 110, {true, false}, false, kGreen},
    {"DisabledLook", true, 110, 110, {true}, true, kGrey},
    {"DisabledDefaultsToNormal", false, 110, 110, {false}, true, kRed},
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second testing::Test
// base beside the fixture's own.
class ButtonLook : public GuiPixelTest, public testing::WithParamInterface<LookCase> {};

TEST_P(ButtonLook, DrawsTheLookOfItsState) {
  const LookCase& c = GetParam();
  // When the Disabled rectangle is left out, the table ends in a comma, which Lua accepts.
  Orvik::GuiContainer* window = mWorld.Load(std::string(R"(Window = { Pos = {0, 0},
      B = { Type = "button", Name = "B", Image = "looks.png", Pos = {100, 100}, Normal = {0, 0, 32, 32},
            Over = {32, 0, 64, 32}, Pressed = {64, 0, 96, 32}, )") +
                                            (c.disabledRect ? "Disabled = {96, 0, 128, 32}" : "") + " } }");
  // Set after Load but before the mouse frames, so the button takes all of its input in the wanted
  // state.
  window->GetByName("B")->mDisabled = c.disabled ? 1 : 0;
  for (bool down : c.presses) mWorld.Mouse(c.x, c.y, down);
  Draw(window);
  EXPECT_PIXEL(116, 116, c.want);
  // The button ends at x 132. A source rectangle wider than one look would show the neighbouring
  // look here.
  EXPECT_PIXEL(140, 116, kClear);
}

INSTANTIATE_TEST_SUITE_P(Looks, ButtonLook, testing::ValuesIn(kLooks),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
