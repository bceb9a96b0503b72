// Sprites on a recording device: what the sprite keys of a Lua table give,
// the corners and texture coordinates each draw writes, and the manager's
// ownership of sprites and their textures.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "tests/engine/drawables/DrawableWorld.h"

using Orvik::Rect;
using Orvik::RenderVertex;
using Orvik::Sprite;
using TestSupport::DrawableWorld;

namespace {

constexpr unsigned kBL = Orvik::NullSprite::kBottomLeft;
constexpr unsigned kBR = Orvik::NullSprite::kBottomRight;
constexpr unsigned kTR = Orvik::NullSprite::kTopRight;
constexpr unsigned kTL = Orvik::NullSprite::kTopLeft;

// With sides of 256 and 128, both powers of two, coordinates such as 64 / 256 = 0.25 are exact in
// a float.
std::string SheetPng() { return TestSupport::EncodePng(256, 128, TestSupport::SolidPixels(256, 128, {9, 9, 9, 255})); }

// Refers to the sprite's own vertex, so the values are those of its latest draw or rectangle
// change.
const RenderVertex& Corner(const Sprite& sprite, unsigned corner) { return sprite.mRenderData.mVertexData[corner]; }

class SpriteTest : public testing::Test {
 protected:
  SpriteTest() { mWorld.Write("sheet.png", SheetPng()); }

  // The body is pasted between the braces of the table Logo. Another call in the same test would
  // overwrite sprite.lua, and the sprite stays owned by the world's manager.
  Sprite* FromLua(const std::string& body) {
    mWorld.Write("sprite.lua", "Logo = { " + body + " }");
    return mWorld.Sprites().CreateSpriteFromScript("sprite.lua", "Logo");
  }

  DrawableWorld mWorld;
};

// SrcRect holds edges and not a size: left 64, top 0, right 128, bottom 64 make a 64 x 64 picture.
// Drawn at (10, 20) it ends at (74, 84), with u from 64 / 256 to 128 / 256 and v up to 64 / 128.
// Draw also stores the position in the sprite.
TEST_F(SpriteTest, SourceRectangleGivesSizeAndTextureCoordinates) {
  Sprite* sprite = FromLua(R"(Image = "sheet.png", SrcRect = {64, 0, 128, 64})");
  sprite->Draw(10, 20);
  EXPECT_EQ(Corner(*sprite, kTL).x, 10.0f);
  EXPECT_EQ(Corner(*sprite, kTL).y, 20.0f);
  EXPECT_EQ(Corner(*sprite, kBR).x, 74.0f);
  EXPECT_EQ(Corner(*sprite, kBR).y, 84.0f);
  EXPECT_FLOAT_EQ(Corner(*sprite, kTL).u, 0.25f);
  EXPECT_FLOAT_EQ(Corner(*sprite, kTR).u, 0.5f);
  EXPECT_FLOAT_EQ(Corner(*sprite, kTL).v, 0.0f) << "the top of the quad shows v 0";
  EXPECT_FLOAT_EQ(Corner(*sprite, kBL).v, 0.5f);
  EXPECT_EQ(sprite->mPos, Orvik::Vector2(10, 20));
}

// ---- The sprite keys of a table -------------------------------------------

struct KeyCase {
  std::string name;
  std::string body;
  Orvik::Vector2 pos;
  Rect src;
  Orvik::Colour colour;
  // In these cases 0 stands for no usable key or "alpha", 2 for "add" and 1 for a string that is
  // neither.
  int32_t blend;
  bool mirrorH;
  bool mirrorV;
  // Mirroring shows in the top-left corner's coordinates: when mirrored, that corner carries those
  // of the opposite edge.
  float topLeftU;
  float topLeftV;
  // Has a default so that a case says something about it only when the image is missing.
  bool textured = true;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

// Takes files and FromLua from SpriteTest and adds just the parameter. TestWithParam would bring
// in testing::Test a second time.
class SpriteKeys : public SpriteTest, public testing::WithParamInterface<KeyCase> {};

// No draw is made: the coordinates and the vertex colour have to be right as soon as the table is
// read. The report count also holds for the cases with bad values, which are passed over silently.
TEST_P(SpriteKeys, ReadAsDocumented) {
  const KeyCase& c = GetParam();
  Sprite* sprite = FromLua(c.body);
  EXPECT_EQ(sprite->mPos, c.pos);
  EXPECT_EQ(sprite->mSrcRect, c.src);
  EXPECT_EQ(sprite->mColour, c.colour);
  EXPECT_EQ(sprite->mRenderData.mVertexData[0].diffuse, c.colour.ToARGB());
  EXPECT_EQ(sprite->mRenderData.mBlendMode, c.blend);
  EXPECT_EQ(sprite->mMirrorH, c.mirrorH);
  EXPECT_EQ(sprite->mMirrorV, c.mirrorV);
  EXPECT_FLOAT_EQ(Corner(*sprite, kTL).u, c.topLeftU);
  EXPECT_FLOAT_EQ(Corner(*sprite, kTL).v, c.topLeftV);
  EXPECT_EQ(sprite->GetTexture() != nullptr, c.textured);
  EXPECT_EQ(mWorld.mReports.Count(), 0u);
}

const Orvik::Colour kWhite(1, 1, 1, 1);
const Rect kWhole(0, 0, 256, 128);
// Ends in a comma so that further keys can follow. Lua accepts a trailing comma, so it also works
// alone. It has to stand above kKeyCases, because these objects are built in the order they are
// written.
const std::string kImage = R"(Image = "sheet.png", )";

// A bad value does not fare the same for every key. A SrcRect with three numbers becomes all
// zeros, while one that is not a table leaves the whole image. A Colour with one bad entry turns
// white as a whole, and a Pos with one number keeps (0, 0). Blend names are case sensitive, and a
// mirror value counts when it is above zero: 2 mirrors, -1 does not. MirrorH over x 64 to 128 puts
// u = 128 / 256 = 0.5 on the left.
const std::vector<KeyCase> kKeyCases = {
    {"AllKeys",
     kImage + R"(Pos = {100, 50}, SrcRect = {0, 0, 32, 16}, Colour = {0.5, 0.25, 1, 1}, BlendMode = "add")",
     {100, 50}, {0, 0, 32, 16}, {0.5f, 0.25f, 1, 1}, 2, false, false, 0.0f, 0.0f},
    {"OnlyImageKeepsDefaults", kImage, {0, 0}, kWhole, kWhite, 0, false, false, 0.0f, 0.0f},
    {"AlphaBlend", kImage + R"(BlendMode = "alpha")", {0, 0}, kWhole, kWhite, 0, false, false, 0.0f, 0.0f},
    {"CapitalAddIsNotAdditive", kImage + R"(BlendMode = "Add")", {0, 0}, kWhole, kWhite, 1, false, false, 0.0f, 0.0f},
    {"ShortSrcRectGivesZeros", kImage + "SrcRect = {1, 2, 3}", {0, 0}, {0, 0, 0, 0}, kWhite, 0, false, false, 0.0f, 0.0f},
    {"ShortColourGivesWhite", kImage + R"(Colour = {0.2, "x", 0.3, 0.4})", {0, 0}, kWhole, kWhite, 0, false, false,
     0.0f, 0.0f},
    {"WrongTypesAreSkipped", kImage + R"(Pos = "here", SrcRect = 5, Colour = "red", MirrorH = {}, BlendMode = {})",
     {0, 0}, kWhole, kWhite, 0, false, false, 0.0f, 0.0f},
    {"PosNeedsTwoNumbers", kImage + "Pos = {5}", {0, 0}, kWhole, kWhite, 0, false, false, 0.0f, 0.0f},
    {"MirrorHSwapsLeftAndRight", kImage + "SrcRect = {64, 0, 128, 64}, MirrorH = 1", {0, 0}, {64, 0, 128, 64}, kWhite,
     0, true, false, 0.5f, 0.0f},
    {"MirrorVSwapsTopAndBottom", kImage + "SrcRect = {64, 0, 128, 64}, MirrorV = 2", {0, 0}, {64, 0, 128, 64}, kWhite,
     0, false, true, 0.25f, 0.5f},
    {"NegativeMirrorIsNone", kImage + "SrcRect = {64, 0, 128, 64}, MirrorH = -1", {0, 0}, {64, 0, 128, 64}, kWhite, 0,
     false, false, 0.25f, 0.0f},
    {"MissingImageLeavesNoTexture", R"(Image = "nothere.png", Pos = {3, 4})", {3, 4}, {0, 0, 0, 0}, kWhite, 0, false,
     false, 0.0f, 0.0f, false},
};

INSTANTIATE_TEST_SUITE_P(Lua, SpriteKeys, testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return info.param.name; });

// A missing image goes to the log alone. It raises no report, as the MissingImageLeavesNoTexture
// case checks.
TEST_F(SpriteTest, MissingImageIsLogged) {
  FromLua(R"(Image = "nothere.png")");
  EXPECT_TRUE(mWorld.Logged("NullSprite::LoadImage is NULL nothere.png"));
}

// A missing script is reported, yet the caller still gets a sprite object, empty but not null, and
// may read its fields.
TEST_F(SpriteTest, MissingScriptIsReportedAndLeavesAnEmptySprite) {
  Sprite* sprite = mWorld.Sprites().CreateSpriteFromScript("nofile.lua", "Logo");
  EXPECT_TRUE(mWorld.mReports.Saw("File not load: nofile.lua"));
  EXPECT_EQ(sprite->GetTexture(), nullptr);
  EXPECT_EQ(sprite->mSrcRect, Rect());
}

// The script loads but has no table Logo. Unlike a missing file this raises no report, so the
// missing texture is what tells the caller.
TEST_F(SpriteTest, ScriptWithoutTheTableLeavesAnEmptySprite) {
  mWorld.Write("other.lua", "Other = { Image = \"sheet.png\" }");
  Sprite* sprite = mWorld.Sprites().CreateSpriteFromScript("other.lua", "Logo");
  EXPECT_EQ(sprite->GetTexture(), nullptr);
  EXPECT_EQ(sprite->mSrcRect, Rect());
  EXPECT_EQ(mWorld.mReports.Count(), 0u);
}

// ---- The draws ------------------------------------------------------------

TEST_F(SpriteTest, StretchedDrawCoversTheBox) {
  Sprite* sprite = mWorld.Sprites().CreateSprite("sheet.png");
  // The last two numbers are width and height, not a corner: 5 + 20 = 25 and 6 + 30 = 36.
  sprite->DrawStretched(5, 6, 20, 30);
  EXPECT_EQ(Corner(*sprite, kTL).x, 5.0f);
  EXPECT_EQ(Corner(*sprite, kTL).y, 6.0f);
  EXPECT_EQ(Corner(*sprite, kBR).x, 25.0f);
  EXPECT_EQ(Corner(*sprite, kBR).y, 36.0f);
}

// The half size is a whole number of pixels: 63 becomes 64 / 2 = 32 and 31 becomes 32 / 2 = 16.
// The quad therefore runs from 68 to 132 and from 84 to 116, one pixel more each way than its
// source.
TEST_F(SpriteTest, TransformedDrawRoundsOddSizesUpBeforeHalving) {
  Sprite* sprite = FromLua(kImage + "SrcRect = {0, 0, 63, 31}");
  sprite->DrawTransformed(100, 100, 1, 1, 0, 0, 0);
  EXPECT_EQ(Corner(*sprite, kTL).x, 68.0f);
  EXPECT_EQ(Corner(*sprite, kTL).y, 84.0f);
  EXPECT_EQ(Corner(*sprite, kBR).x, 132.0f);
  EXPECT_EQ(Corner(*sprite, kBR).y, 116.0f);
}

TEST_F(SpriteTest, TransformedDrawTurnsClockwiseAboutThePoint) {
  Sprite* sprite = FromLua(kImage + "SrcRect = {0, 0, 64, 32}");
  // Centred 10 pixels right of the pivot, then a quarter turn: it ends up
  // 10 pixels below the pivot, lying on its side.
  sprite->DrawTransformed(100, 100, 1, 1, static_cast<float>(M_PI / 2), 10, 0);
  // Corners are named after the picture and not the screen: once turned, the top-left one lies
  // right of the bottom-right one, at 116 against 84.
  EXPECT_NEAR(Corner(*sprite, kTL).x, 116.0f, 1e-4);  // (-22, -16) -> (16, -22)
  EXPECT_NEAR(Corner(*sprite, kTL).y, 78.0f, 1e-4);
  EXPECT_NEAR(Corner(*sprite, kBR).x, 84.0f, 1e-4);   // (42, 16) -> (-16, 42)
  EXPECT_NEAR(Corner(*sprite, kBR).y, 142.0f, 1e-4);
}

// The clip cuts the picture to its lower right part, and that part stays behind as mSrcRect. A
// later plain Draw would show just this piece, unless the rectangle is set again.
TEST_F(SpriteTest, ClippedDrawKeepsTheClippedRectangle) {
  Sprite* sprite = FromLua(kImage + "SrcRect = {0, 0, 100, 100}");
  sprite->DrawClipped(sprite->mSrcRect, Rect(50, 50, 200, 200), 0, 0);
  EXPECT_EQ(sprite->mSrcRect, Rect(50, 50, 100, 100));
  EXPECT_EQ(Corner(*sprite, kTL).x, 50.0f);
  EXPECT_EQ(Corner(*sprite, kTL).y, 50.0f);
  EXPECT_EQ(Corner(*sprite, kBR).x, 100.0f);
  EXPECT_EQ(Corner(*sprite, kBR).y, 100.0f);
  EXPECT_FLOAT_EQ(Corner(*sprite, kTL).u, 50.0f / 256);
}

// Here the rectangle and texture coordinates come back after the draw, but the corner positions do
// not: x is still 50 from the clipped quad while u is 0 again. Positions are written anew by the
// next draw.
TEST_F(SpriteTest, ClippedDrawKeepRectRestoresRectangleAndCoordinates) {
  Sprite* sprite = FromLua(kImage + "SrcRect = {0, 0, 100, 100}");
  sprite->DrawClippedKeepRect(Rect(50, 50, 200, 200), 0, 0);
  EXPECT_EQ(Corner(*sprite, kTL).x, 50.0f) << "the quarter was drawn";
  EXPECT_EQ(sprite->mSrcRect, Rect(0, 0, 100, 100));
  EXPECT_FLOAT_EQ(Corner(*sprite, kTL).u, 0.0f);
  EXPECT_FLOAT_EQ(Corner(*sprite, kBR).v, 100.0f / 128);
}

// The picture ends at x 100, where the clip begins, so the overlap has no width. Nothing is drawn,
// and mSrcRect stays whole instead of being left cut to nothing.
TEST_F(SpriteTest, ClippedDrawOutsideTheClipDrawsNothing) {
  Sprite* sprite = FromLua(kImage + "SrcRect = {0, 0, 100, 100}");
  mWorld.Render().BeginScene(nullptr);
  sprite->DrawClipped(sprite->mSrcRect, Rect(100, 0, 200, 200), 0, 0);  // touches the right edge only
  mWorld.Render().EndScene();
  EXPECT_TRUE(mWorld.Device().mDraws.empty());
  EXPECT_EQ(sprite->mSrcRect, Rect(0, 0, 100, 100));
}

TEST_F(SpriteTest, EmptySpriteHasNothingUntilItGetsATexture) {
  // The name "empty" asks for a sprite with no image, which is why no failed load is logged.
  Sprite* sprite = mWorld.Sprites().CreateSprite("empty");
  EXPECT_EQ(sprite->GetTexture(), nullptr);
  EXPECT_EQ(sprite->mSrcRect, Rect());
  EXPECT_FALSE(mWorld.Logged("NullSprite::LoadImage is NULL empty"));

  Orvik::Texture* texture = Orvik::_GetTextureManager()->Load("sheet.png");
  sprite->SetTexture(texture);
  EXPECT_EQ(sprite->GetTexture(), texture);
  // SetTexture takes the whole texture as source rectangle and computes the coordinates. The image
  // name stays empty, as the sprite did not load the picture by name.
  EXPECT_EQ(sprite->mSrcRect, kWhole);
  EXPECT_TRUE(sprite->GetImageName().empty());
  EXPECT_EQ(Corner(*sprite, kTR).u, 1.0f);
}

// ---- Ownership ------------------------------------------------------------

TEST_F(SpriteTest, SpritesShareTexturesUntilTheLastGoes) {
  // Names that differ in case alone find the same texture, though each sprite keeps the spelling
  // it was given. Deleting the first must not unload what the second still draws with, so one
  // texture stays until DeleteAll.
  Orvik::SpriteManager& sprites = mWorld.Sprites();
  Sprite* first = sprites.CreateSprite("sheet.png");
  Sprite* second = sprites.CreateSprite("SHEET.PNG");
  EXPECT_EQ(first->GetTexture(), second->GetTexture());
  EXPECT_EQ(second->GetImageName(), "SHEET.PNG");
  sprites.DeleteSprite(first);
  EXPECT_EQ(mWorld.LoadedTextures(), 1u);
  sprites.DeleteAll();
  EXPECT_EQ(mWorld.LoadedTextures(), 0u);
  EXPECT_EQ(sprites.GetCount(), 0u);
}

TEST_F(SpriteTest, DeletingUnknownSpritesDoesNothing) {
  Orvik::SpriteManager& sprites = mWorld.Sprites();
  Sprite* kept = sprites.CreateSprite("sheet.png");
  Sprite* gone = sprites.CreateSprite("empty");
  sprites.DeleteSprite(gone);
  // The pointer is dangling by now, so the manager has to look the address up before touching what
  // it points to.
  sprites.DeleteSprite(gone);
  sprites.DeleteSprite(nullptr);
  // Lives on the stack. If the manager deleted whatever it is handed, it would free memory that
  // never came from new.
  Sprite stranger;
  sprites.DeleteSprite(&stranger);
  EXPECT_EQ(sprites.GetCount(), 1u);
  EXPECT_TRUE(sprites.Owns(kept));
  EXPECT_EQ(mWorld.mReports.Count(), 0u);
}

// A plain TEST without a DrawableWorld, so no manager exists. The getter then reports and returns
// null, and the recorder catches the report.
TEST(SpriteManagerGetter, ReportsWhenMissing) {
  TestSupport::AssertionRecorder reports;
  EXPECT_EQ(Orvik::_GetSpriteManager(), nullptr);
  EXPECT_TRUE(reports.Saw("SpriteManager::mSingleton==NULL"));
}

}  // namespace

namespace {

// Deleting sprites one by one in any order leaves exactly the others, still
// owned, and a screenful of them goes in time proportional to its size.
TEST(SpriteManagerTeardown, DeletesInAnyOrderAndLeavesTheRest) {
  // "empty" sprites need no texture, so this manager works without a DrawableWorld, and the time
  // goes into its own bookkeeping.
  Orvik::SpriteManager sprites;
  constexpr int kCount = 30000;
  std::vector<Sprite*> made;
  for (int i = 0; i < kCount; ++i) made.push_back(sprites.CreateSprite("empty"));
  // Starts at 29999 and steps by two, so the odd indices go and 15000 even ones stay. A search
  // through the whole list for each deletion would cost hundreds of millions of steps. No time
  // limit is asserted, so that would show as a slow test and not as a failure.
  for (int i = kCount - 1; i >= 0; i -= 2) sprites.DeleteSprite(made[i]);  // newest first
  EXPECT_EQ(sprites.GetCount(), static_cast<std::size_t>(kCount / 2));
  // For odd i the pointer is dangling and serves purely as an address. No sprite may be created
  // between the deletions and this loop, since a new one could take over a freed address and be
  // found as owned.
  for (int i = 0; i < kCount; ++i) EXPECT_EQ(sprites.Owns(made[i]), i % 2 == 0) << i;
  // Oldest first this time, the opposite direction to the loop above.
  for (int i = 0; i < kCount; i += 2) sprites.DeleteSprite(made[i]);
  EXPECT_EQ(sprites.GetCount(), 0u);
}

}  // namespace
