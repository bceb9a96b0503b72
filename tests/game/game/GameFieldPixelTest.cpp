// The field's two draw passes on the offscreen OpenGL context, read back
// from the render texture. The tile sheet is 16 x 10 cells of one colour
// each, so every sampled cell shows which frame was drawn there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <vector>

#include "engine/render/AnimatedMesh.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/render/TextureManager.h"
#include "game/game/GameField.h"
#include "tests/engine/drawables/DrawableWorld.h"
#include "tests/game/game/PixelChecks.h"

using TestSupport::DrawableWorld;
using TestSupport::Rgba;

namespace {

const Rgba kRed{200, 0, 0, 255};
const Rgba kGreen{0, 200, 0, 255};
const Rgba kBlue{0, 0, 200, 255};
const Rgba kGrey{100, 100, 100, 255};
const Rgba kWhite{255, 255, 255, 255};
const Rgba kYellow{220, 220, 0, 255};
const Rgba kMagenta{220, 0, 220, 255};
const Rgba kBlack{0, 0, 0, 255};
const Rgba kOther{40, 40, 40, 255};

// Frame (tile - 1) -> colour; every other frame is kOther.
const std::map<int, Rgba> kSheet = {
    {0, kRed},      {1, kGreen},    {2, kBlue},           {71, kGrey},  {97, kYellow},
    {99, kWhite},   {113, kMagenta}, {135, {0, 60, 0, 255}},
};

std::string SheetJpeg() {
  constexpr int kColumns = 16, kRows = 10;
  std::vector<uint8_t> rgb;
  for (int y = 0; y < kRows * 24; ++y) {
    for (int x = 0; x < kColumns * 64; ++x) {
      const int frame = (y / 24) * kColumns + x / 64;
      const auto it = kSheet.find(frame);
      const Rgba c = it == kSheet.end() ? kOther : it->second;
      rgb.insert(rgb.end(), {static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g), static_cast<uint8_t>(c.b)});
    }
  }
  return TestSupport::EncodeJpeg(kColumns * 64, kRows * 24, 3, rgb);
}

class FieldPixels : public testing::Test {
 protected:
  FieldPixels() : mWorld(true) {
    mWorld.Write("obj1.jpg", SheetJpeg());
    mWorld.Write("white.png", TestSupport::EncodePng(8, 8, TestSupport::SolidPixels(8, 8, {255, 255, 255, 255})));
    // A 128 x 24 white patch (the size spreads over the vertices), and a 64 x 24 sprite tracked at its listed place.
    mWorld.Write("animbk1.lua",
                 "Patch = { Image = \"white.png\", NumsCell = {2, 2}, MeshSize = {256, 48} }\n"
                 "Spot = { Image = \"white.png\", SrcRect = {0, 0, 8, 8}, "
                 "DrawScale = { {0, 0, 64, 24, 0}, {0, 0, 64, 24, 10} } }\n");
  }

  void SetUp() override {
    ASSERT_TRUE(mWorld.Gl().Ok()) << mWorld.Gl().Error();
    mTarget = Orvik::_GetTextureManager()->CreateRenderTexture("target");
    ASSERT_NE(mTarget, nullptr);
    mWorld.Render().mClearColour = Orvik::Colour(0, 0, 0, 1);
    mField.SetBackground(0);
    ASSERT_EQ(mField.mTiles->mFrames.size(), 160u);
  }

  void DrawPasses(std::initializer_list<uint16_t> passes) {
    mWorld.Render().BeginFrame();
    mWorld.Render().BeginScene(mTarget);
    for (uint16_t pass : passes) {
      mField.mDrawPass = pass;
      mField.Draw();
    }
    mWorld.Render().EndScene();
  }

  // The middle of a cell.
  Rgba Cell(int column, int row) { return mWorld.Gl().PixelAt(mTarget, column * 64 + 32, row * 24 + 40 + 12); }

  DrawableWorld mWorld;
  Orvik::Texture* mTarget = nullptr;
  GameField mField;
};

#define EXPECT_CELL(column, row, colour) \
  EXPECT_PRED2(NearColour, Cell(column, row), colour) << "cell (" << (column) << ", " << (row) << ")"

TEST_F(FieldPixels, BackPassDrawsTileTAsFrameTMinusOneLayerOverLayer) {
  mField.AddBackTile(0, 0, 0, 1);
  mField.AddBackTile(1, 1, 0, 2);
  mField.AddBackTile(0, 2, 0, 2);
  mField.AddBackTile(2, 2, 0, 3);  // above the green of layer 0
  mField.AddBackTile(1, 4, 25, 3);
  mField.AddBackTile(0, 5, 3, 250);  // past the last frame: the last one
  DrawPasses({0});
  EXPECT_CELL(0, 0, kRed);
  EXPECT_CELL(1, 0, kGreen);
  EXPECT_CELL(2, 0, kBlue);
  EXPECT_CELL(3, 0, kBlack);
  EXPECT_CELL(4, 25, kBlue);
  EXPECT_CELL(4, 26, kBlue) << "the bottom row is laid again below the field";
  EXPECT_CELL(5, 3, kOther);
}

TEST_F(FieldPixels, AnimatedBackgroundsSitBetweenTheirLayers) {
  // Listed y 145 is drawn at 40, the field's first row.
  mField.AddAnimBackground({"Patch", 0, 145, 1, 0});
  mField.AddAnimBackground({"Spot", 64 * 6, 145, 0, 3});
  mField.AddBackTile(0, 0, 0, 1);  // under the patch
  mField.AddBackTile(1, 1, 0, 2);  // over it
  mField.AddBackTile(2, 6, 0, 3);  // under the layer-3 spot
  DrawPasses({0});
  EXPECT_CELL(0, 0, kWhite);
  EXPECT_CELL(1, 0, kGreen);
  EXPECT_CELL(6, 0, kWhite);
}

TEST_F(FieldPixels, GroundPassWithGlowingClimbAndFadingWetMark) {
  for (int row = 10; row <= 13; ++row) mField.SetGroundTile(5, row, 72);
  mField.SetGroundTile(5, 12, 1);  // no climb: the glow stops here
  mField.SetGroundTile(7, 10, 1);
  mField.mHighlight[0] = {5, 10};
  mField.AddWaterGround(7, 10);
  mField.Update(1.0f);  // alpha 0.5
  DrawPasses({0, 1});
  const Rgba glow{100, 160, 100, 255};  // grey rope plus the green of its glowing form
  EXPECT_CELL(5, 10, glow);
  EXPECT_CELL(5, 11, glow);
  EXPECT_CELL(5, 12, kRed);
  EXPECT_CELL(5, 13, kGrey);
  EXPECT_CELL(7, 10, (Rgba{228, 128, 128, 255})) << "white at half alpha over red";
  EXPECT_EQ(mField.mTiles->mRenderData.mBlendMode, Orvik::RenderData::kBlendAlpha);
  EXPECT_EQ(mField.mTiles->mColour, Orvik::Colour(1, 1, 1, 1));
}

TEST_F(FieldPixels, EmptyHighlightSlotDrawsNothing) {
  mField.SetGroundTile(5, 10, 72);
  mField.mHighlight = {IJ{-1, 10}, IJ{-1, -1}};
  DrawPasses({1});
  EXPECT_CELL(5, 10, kGrey);
}

TEST_F(FieldPixels, FrontTilesCoverTheCellAndTheOneBelow) {
  mField.mTiles->SetColour(1, 1, 1, 0.2f);
  mWorld.Render().BeginFrame();
  mWorld.Render().BeginScene(mTarget);
  mField.DrawFrontTiles(3, 7);
  mWorld.Render().EndScene();
  EXPECT_CELL(3, 7, kYellow);
  EXPECT_CELL(3, 8, kMagenta);
  EXPECT_CELL(3, 9, kBlack);
}

}  // namespace
