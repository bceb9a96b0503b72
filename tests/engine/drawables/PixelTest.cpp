// Drawables on the offscreen OpenGL context, checked by reading the render
// texture back. The image is four coloured quarters (red, green / blue,
// white), so where each quarter lands shows position, mirroring, turning,
// stretching and clipping at once. Samples sit well inside the quarters.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/render/AnimatedMesh.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/render/CursorManager.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "tests/engine/drawables/DrawableWorld.h"

using Orvik::Rect;
using TestSupport::DrawableWorld;
using TestSupport::Rgba;

namespace {

// The image quarters, the strip frames and the pixel checks share these colours, so a changed
// value has to match what the PNG holds.
const Rgba kRed{255, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};
const Rgba kBlue{0, 0, 255, 255};
const Rgba kWhite{255, 255, 255, 255};
const Rgba kClear{0, 0, 0, 0};

bool Near(const Rgba& a, const Rgba& b) { return TestSupport::NearRgb(a, b); }

class PixelTest : public testing::Test {
 protected:
  // The images are written here, before a test body asks the sprite manager for them by name.
  PixelTest() : mWorld(true) {
    mWorld.Write("quarters.png", TestSupport::QuarterPng());
    // Four 16 x 16 frames in a row: red, green, blue, white.
    std::vector<uint8_t> strip;
    const uint8_t colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    for (int y = 0; y < 16; ++y) {
      // x / 16 picks the frame: columns 0 to 15 give 0 (red), columns 48 to 63 give 3 (white).
      for (int x = 0; x < 64; ++x) strip.insert(strip.end(), {colours[x / 16][0], colours[x / 16][1], colours[x / 16][2], 255});
    }
    mWorld.Write("strip.png", TestSupport::EncodePng(64, 16, strip));
  }

  // The context is checked here and not in the constructor because a fatal assertion needs a
  // function it can return from, and a failure in SetUp keeps the test body from running.
  void SetUp() override {
    ASSERT_TRUE(mWorld.Gl().Ok()) << mWorld.Gl().Error();
    mTarget = Orvik::_GetTextureManager()->CreateRenderTexture("target");
    ASSERT_NE(mTarget, nullptr);
    // Checks against kClear rely on this: a pixel nothing was drawn on keeps the transparent black
    // of the clear.
    mWorld.Render().mClearColour = Orvik::Colour(0, 0, 0, 0);
  }

  // Draws into the render texture with a fresh scene.
  template <class Draw>
  void Scene(Draw draw) {
    mWorld.Render().BeginScene(mTarget);
    draw();
    mWorld.Render().EndScene();
  }

  Rgba At(int x, int y) { return mWorld.Gl().PixelAt(mTarget, x, y); }

  Orvik::Sprite* Quarters() { return mWorld.Sprites().CreateSprite("quarters.png"); }

  DrawableWorld mWorld;
  Orvik::Texture* mTarget = nullptr;
};

// A macro, so a failure names the line of the test that sampled the pixel. It calls At, hence
// works only inside this fixture, and more text can be streamed after it.
#define EXPECT_PIXEL(x, y, colour) EXPECT_PRED2(Near, At(x, y), colour) << "at (" << (x) << ", " << (y) << ")"

// The 64 x 64 image covers x 100 to 164 and y 50 to 114, with the quarters meeting at (132, 82).
// The two clear samples lie 5 pixels left of it and 4 below it.
TEST_F(PixelTest, SpriteLandsWithItsTopLeftCornerAtThePosition) {
  Orvik::Sprite* sprite = Quarters();
  Scene([&] { sprite->Draw(100, 50); });
  EXPECT_PIXEL(116, 66, kRed);
  EXPECT_PIXEL(148, 66, kGreen);
  EXPECT_PIXEL(116, 98, kBlue);
  EXPECT_PIXEL(148, 98, kWhite);
  EXPECT_PIXEL(95, 66, kClear);
  EXPECT_PIXEL(116, 118, kClear);
}

TEST_F(PixelTest, MirroredSpriteSwapsItsHalves) {
  Orvik::Sprite* sprite = Quarters();
  sprite->mMirrorH = 1;
  // The mirror flags are plain fields. Handing the sprite its own rectangle again makes the
  // texture coordinates follow the new flag.
  sprite->SetSrcRect(sprite->mSrcRect);
  Scene([&] { sprite->Draw(0, 0); });
  EXPECT_PIXEL(16, 16, kGreen);
  EXPECT_PIXEL(48, 48, kBlue);

  sprite->mMirrorH = 0;
  sprite->mMirrorV = 1;
  sprite->SetSrcRect(sprite->mSrcRect);
  Scene([&] { sprite->Draw(0, 0); });
  EXPECT_PIXEL(16, 16, kBlue);
  EXPECT_PIXEL(48, 16, kWhite);
}

// With y pointing down, a positive quarter turn takes an offset (x, y) to (-y, x). Red's middle at
// (-16, -16) goes to (16, -16), which is (216, 184) around the pivot.
TEST_F(PixelTest, QuarterTurnMovesTheTopLeftQuarterToTheTopRight) {
  Orvik::Sprite* sprite = Quarters();
  Scene([&] { sprite->DrawTransformed(200, 200, 1, 1, static_cast<float>(M_PI / 2), 0, 0); });
  EXPECT_PIXEL(216, 184, kRed);
  EXPECT_PIXEL(216, 216, kGreen);
  EXPECT_PIXEL(184, 184, kBlue);
  EXPECT_PIXEL(184, 216, kWhite);
}

// The box is 256 wide and 32 high, so the quarters meet at (128, 16) and y 40 is already below it.
TEST_F(PixelTest, StretchedSpriteFillsTheBox) {
  Orvik::Sprite* sprite = Quarters();
  Scene([&] { sprite->DrawStretched(0, 0, 256, 32); });
  EXPECT_PIXEL(64, 8, kRed);
  EXPECT_PIXEL(192, 8, kGreen);
  EXPECT_PIXEL(64, 24, kBlue);
  EXPECT_PIXEL(192, 24, kWhite);
  EXPECT_PIXEL(64, 40, kClear);
}

// The clip starts at (32, 32), exactly where the quarters meet, so white alone survives. (48, 16)
// is in the right column but above the clip.
TEST_F(PixelTest, ClippedSpriteShowsOnlyWhatIsInsideTheClip) {
  Orvik::Sprite* sprite = Quarters();
  Scene([&] { sprite->DrawClipped(sprite->mSrcRect, Rect(32, 32, 500, 500), 0, 0); });
  EXPECT_PIXEL(16, 16, kClear);
  EXPECT_PIXEL(48, 16, kClear);
  EXPECT_PIXEL(48, 48, kWhite);
}

TEST_F(PixelTest, AnimatedSpriteShowsTheFrameOfItsTime) {
  Orvik::AnimatedSprite* sprite = mWorld.Sprites().CreateAnimatedSprite("strip.png");
  sprite->SetFrameGrid(4, 1, 4, sprite->mSrcRect);
  sprite->mSpeed = 10;
  // Each step adds 10 * 0.05 = 0.5 frames.
  for (int i = 0; i < 5; ++i) sprite->Update(0.05f);  // 2.5 frames: blue
  Scene([&] { sprite->Draw(0, 0); });
  EXPECT_PIXEL(8, 8, kBlue);
  EXPECT_PIXEL(24, 8, kClear) << "one frame wide";

  for (int i = 0; i < 20; ++i) sprite->Update(0.05f);  // one-shot: stays on white
  Scene([&] { sprite->Draw(0, 0); });
  EXPECT_PIXEL(8, 8, kWhite);

  sprite->mLoop = 1;
  sprite->Update(0.1f);  // 3 + 1 reaches the count: back to red
  Scene([&] { sprite->Draw(0, 0); });
  EXPECT_PIXEL(8, 8, kRed);
}

TEST_F(PixelTest, DrawTrackPlacesTheSpriteBetweenItsKeys) {
  mWorld.Write("track.lua",
               "Fly = { Image = \"quarters.png\", DrawEx = { {100, 100, 1, 1, 0, 0, 0, 0}, "
               "{300, 100, 1, 1, 0, 0, 0, 2} } }");
  // The last number of a key is its time. One second is halfway between 0 and 2, so x is 100 + 200
  // / 2 = 200.
  Orvik::AnimatedSprite* sprite = mWorld.Sprites().CreateAnimatedSpriteFromScript("track.lua", "Fly");
  sprite->Update(1.0f);
  Scene([&] { sprite->DrawEx(); });
  // Centred on (200, 100).
  EXPECT_PIXEL(184, 84, kRed);
  EXPECT_PIXEL(216, 116, kWhite);
  EXPECT_PIXEL(100, 100, kClear);
}

TEST_F(PixelTest, MeshVertexOffsetStretchesItsCell) {
  // Cells as large as the image give a single cell with four grid vertices. Moving its right pair
  // to 256 stretches the picture over x 10 to 266, with the colours meeting at x 138.
  Orvik::Mesh* mesh = mWorld.Sprites().CreateMesh("quarters.png", 64, 64);
  mesh->GridVertex(1, 0).x = 256;
  mesh->GridVertex(1, 1).x = 256;
  Scene([&] { mesh->Draw(10, 20, 1, 1); });
  EXPECT_PIXEL(60, 36, kRed);
  EXPECT_PIXEL(200, 36, kGreen);
  EXPECT_PIXEL(200, 68, kWhite);
  EXPECT_PIXEL(270, 36, kClear);
}

TEST_F(PixelTest, GameCursorIsDrawnAtTheMouse) {
  Orvik::CursorManager cursors;
  Orvik::AnimatedSprite* sprite = mWorld.Sprites().CreateAnimatedSprite("quarters.png");
  cursors.mCursor = sprite;
  cursors.ApplyCursor();
  // Without this cut the sample at (332, 432) would fall on the point where all four quarters
  // meet.
  sprite->SetSrcRect(0, 0, 32, 32);
  Scene([&] { cursors.DrawCursor(300, 400, 64, 64); });
  EXPECT_PIXEL(332, 432, kRed) << "the top-left quarter stretched to 64 x 64";
  EXPECT_PIXEL(370, 432, kClear);
}

}  // namespace
