// Drawable definitions and images a prank could hold: numbers no integer
// holds, tables that multiply, headers that claim the world. Each loads,
// logs what it cut, and draws without undefined behaviour (the sanitizer
// build checks float-to-integer casts too).
#include <gtest/gtest.h>


#include <fstream>
#include <sstream>
#include <string>

#include "engine/render/AnimatedMesh.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "tests/engine/drawables/DrawableWorld.h"

using TestSupport::DrawableWorld;

namespace {

std::string Sheet() { return TestSupport::EncodePng(64, 64, TestSupport::SolidPixels(64, 64, {9, 9, 9, 255})); }

// ---- Numbers that fit no integer ------------------------------------------

enum class Kind { Sprite, AnimatedSprite, Mesh, AnimatedMesh };

// The body is Lua text placed inside the Def table after its Image entry, and kind picks the
// loader and the draw calls used on it.
struct UnfitCase {
  std::string name;
  Kind kind;
  std::string body;
};

class UnfitNumbers : public testing::TestWithParam<UnfitCase> {
 protected:
  // The sheet must be on disk before a definition naming it is loaded, so that the cases reach the
  // drawing code with a real image.
  UnfitNumbers() { mWorld.Write("sheet.png", Sheet()); }
  DrawableWorld mWorld;
};

// Loads the definition, runs it for a while and draws it every way.
TEST_P(UnfitNumbers, LoadUpdateAndDrawStayDefined) {
  const UnfitCase& c = GetParam();
  mWorld.Write("def.lua", "Def = { Image = \"sheet.png\", " + c.body + " }");
  Orvik::SpriteManager& sprites = mWorld.Sprites();
  mWorld.Render().BeginScene(nullptr);
  switch (c.kind) {
    case Kind::Sprite: {
      Orvik::Sprite* sprite = sprites.CreateSpriteFromScript("def.lua", "Def");
      // A fatal assertion leaves the test body at once, which keeps the calls below from using a
      // null pointer.
      ASSERT_NE(sprite, nullptr);
      sprite->Draw(0, 0);
      sprite->DrawTransformed(1.0f, 1.0f, 1.0f, 1.0f, 0.5f, 0.0f, 0.0f);
      // The rectangle is ordinary while the other two arguments are far outside the range of an
      // int, so the draw call is tested as well as the loader.
      sprite->DrawClippedKeepRect(Orvik::Rect(0, 0, 10, 10), 1e30f, -1e30f);
      break;
    }
    case Kind::AnimatedSprite: {
      Orvik::AnimatedSprite* sprite = sprites.CreateAnimatedSpriteFromScript("def.lua", "Def");
      ASSERT_NE(sprite, nullptr);
      // Six half-second steps run the animation for 3 seconds. The step number doubles as the
      // frame index, so indices up to 5 are drawn even when the definition has fewer frames.
      for (int step = 0; step < 6; ++step) {
        sprite->Update(0.5f);
        sprite->DrawEx();
        // 3e9 is beyond the largest 32-bit int, 2147483647, so converting this position directly
        // to an int would be undefined.
        sprite->DrawFrameAt(Orvik::Vector2(3e9f, -3e9f), static_cast<uint16_t>(step));
        sprite->DrawFrameTransformed(static_cast<uint16_t>(step), 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f);
      }
      break;
    }
    case Kind::Mesh: {
      Orvik::Mesh* mesh = sprites.CreateMeshFromScript("def.lua", "Def");
      ASSERT_NE(mesh, nullptr);
      mesh->Draw(0, 0, 4, 4);
      break;
    }
    case Kind::AnimatedMesh: {
      Orvik::AnimatedMesh* mesh = sprites.CreateAnimatedMeshFromScript("def.lua", "Def");
      ASSERT_NE(mesh, nullptr);
      // Looping makes the clock pass the end and start again. Four half-second steps cover 2
      // seconds, while the key frames in the table lie at 0 and 1.
      mesh->mLoop = 1;
      for (int step = 0; step < 4; ++step) mesh->Update(0.5f);
      mesh->Draw(0, 0, 4, 4);
      break;
    }
  }
  mWorld.Render().EndScene();
  // Bad numbers in a definition may be logged, but they must not raise an assertion report.
  EXPECT_EQ(mWorld.mReports.Count(), 0u);
}

// In Lua 0/0 gives NaN and 1/0 gives infinity. Other rows use values that fit on their own but not
// once combined: 65535 * 65535 is 4294836225, and the width from -2000000000 to 2000000000 is
// 4000000000, both more than a signed 32-bit int holds. 2147483648 is the first whole number past
// that limit.
const UnfitCase kUnfit[] = {
    {"SpriteHugeSrcRect", Kind::Sprite, "SrcRect = {1e30, -1e30, 0/0, 1/0}"},
    {"SpriteSrcRectJustPastInt", Kind::Sprite, "SrcRect = {0, 0, 2147483648, 10}, MirrorH = 1"},
    {"AnimatedHugeFrameCounts", Kind::AnimatedSprite,
     "Animation = { FramesCols = 1e12, FramesRows = -1e12, NumFrames = 0/0, Speed = 1e30, Loop = 1 }"},
    {"AnimatedFrameCountsOverflowAProduct", Kind::AnimatedSprite,
     "Animation = { FramesCols = 65535, FramesRows = 65535, Speed = 3 }"},
    {"AnimatedHugeFrames", Kind::AnimatedSprite,
     "Animation = { Speed = 2, FramesList = { {1e30, 0, 1, 1}, {0, 0, 8, 8}, {0/0, 0, 1, 1} } }"},
    {"AnimatedWideSheet", Kind::AnimatedSprite,
     "SrcRect = {-2000000000, 0, 2000000000, 8}, Animation = { FramesCols = 3, Speed = 1 }"},
    {"DrawScaleHugeSize", Kind::AnimatedSprite, "DrawScale = { {1e30, -1e30, 1e30, 0/0, 0}, {0, 0, 5, 5, 1} }"},
    {"DrawExHugePosition", Kind::AnimatedSprite, "DrawEx = { Type = 1e20, {1e30, 1e30, 1, 1, 0, 0, 0, 0} }"},
    {"DrawClipHugeRect", Kind::AnimatedSprite, "DrawClip = { Type = -1e20, {0, 0, -1e30, 0, 1e30, 0/0, 0} }"},
    {"MeshHugeSrcRect", Kind::Mesh, "NumsCell = {3, 3}, SrcRect = {-2000000000, 0, 2000000000, 1e30}"},
    {"MeshUnfitGrid", Kind::Mesh, "NumsCell = {0/0, 1e30}, MeshSize = {1e30, -1e30}"},
    {"AnimatedMeshHugePoints", Kind::AnimatedMesh,
     "NumsCell = {2, 2}, Animation = { FramesList = {\n"
     "  {0, 1e30, 0, 0, 0, 0, 0, 0, 0}, {1, 0/0, 0, 0, 0, 0, 0, 0, 0} } }"},
};

INSTANTIATE_TEST_SUITE_P(Definitions, UnfitNumbers, testing::ValuesIn(kUnfit),
                         [](const testing::TestParamInfo<UnfitCase>& info) { return info.param.name; });

// One unusable edge discards the whole rectangle: bottom reads as 0 although the 16 given for it
// was valid.
TEST(UnfitNumbersRead, SourceRectangleThatFitsNoIntReadsAsZero) {
  DrawableWorld world;
  world.Write("sheet.png", Sheet());
  world.Write("def.lua", "Def = { Image = \"sheet.png\", SrcRect = {0, 0, 1e30, 16} }");
  Orvik::Sprite* sprite = world.Sprites().CreateSpriteFromScript("def.lua", "Def");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->mSrcRect.right, 0.0f);
  EXPECT_EQ(sprite->mSrcRect.bottom, 0.0f);
  EXPECT_TRUE(world.Logged("SrcRect: 1e+30 is no pixel position, the rectangle is ignored"));
}

// The unusable middle entry is dropped and the list closes up, so frame 1 is the third entry of
// the table.
TEST(UnfitNumbersRead, FrameThatFitsNoIntIsLeftOut) {
  DrawableWorld world;
  world.Write("sheet.png", Sheet());
  world.Write("def.lua",
              "Def = { Image = \"sheet.png\", Animation = { FramesList = { {0, 0, 8, 8}, {1e30, 0, 1, 1}, "
              "{8, 0, 16, 8} }, FramesCols = 1e12 } }");
  Orvik::AnimatedSprite* sprite = world.Sprites().CreateAnimatedSpriteFromScript("def.lua", "Def");
  ASSERT_NE(sprite, nullptr);
  // Fatal because the frame list has to be right before the column count is worth checking.
  ASSERT_EQ(sprite->GetFrameRect(1), Orvik::Rect(8, 0, 16, 8));
  EXPECT_EQ(sprite->mFramesCols, 1) << "a column count no int holds counts as missing";
}

// ---- A frame list that multiplies one table ------------------------------------

struct AmplifyingCase {
  // kept is the number of key frames expected to survive loading, and logged is the exact line
  // that reports the cut.
  std::string name;
  std::string file;  // under tests/fixtures/render
  std::size_t kept;
  std::string logged;
};

class AmplifyingMesh : public testing::TestWithParam<AmplifyingCase> {};

TEST_P(AmplifyingMesh, KeyFramesAreCutAtThePointCap) {
  const AmplifyingCase& c = GetParam();
  DrawableWorld world;
  world.Write("water.png", Sheet());
  std::ifstream fixture(std::string(FIXTURES_DIR) + "/render/" + c.file);
  std::stringstream text;
  text << fixture.rdbuf();
  // A fixture that cannot be opened leaves the text empty. Stopping here shows that cause instead
  // of a puzzling failure in the mesh checks.
  ASSERT_FALSE(text.str().empty());
  world.Write("water.lua", text.str());

  Orvik::AnimatedMesh* mesh = world.Sprites().CreateAnimatedMeshFromScript("water.lua", "Water");
  ASSERT_NE(mesh, nullptr);
  // The expected counts assume 65536 points for a key frame, so they only hold if the grid really
  // has 256 points on both sides.
  ASSERT_EQ(mesh->mGrid.size(), 256u * 256u);
  EXPECT_EQ(mesh->mMeshFrames.size(), c.kept);
  EXPECT_TRUE(world.Logged(c.logged)) << c.logged;
  // The update has to work on a shortened list and also on an empty one, which the second case
  // leaves behind.
  mesh->Update(0.1f);
}

// The cap counts points, not frames: 32 frames of 256 * 256 points make 2097152. In the second
// case no frame is kept, and the log still has to say so.
const AmplifyingCase kAmplifying[] = {
    {"WholeFrames", "amplifying_mesh.lua", Orvik::AnimatedMesh::kMaxFramePoints / (256 * 256),
     "Mesh key frames cut to 32 of 1000 (65536 points each)"},
    {"FramesOnePointShort", "incomplete_mesh_frames.lua", 0,
     "Mesh key frames cut to 0 of 1000 (65536 points each)"},
};

INSTANTIATE_TEST_SUITE_P(Fixtures, AmplifyingMesh, testing::ValuesIn(kAmplifying),
                         [](const testing::TestParamInfo<AmplifyingCase>& info) { return info.param.name; });

// ---- Image headers that claim too much --------------------------------------------

// A real 1 x 1 PNG whose header claims side x side.
std::string ClaimingPng(uint32_t side) {
  // Only the claimed size grows with side; the picture encoded here is a single pixel, so the file
  // stays small.
  return TestSupport::ClaimingSize(TestSupport::EncodePng(1, 1, {1, 2, 3, 255}), side);
}

// A real 8 x 8 JPEG whose frame header claims side x side.
std::string ClaimingJpeg(uint16_t side) {
  // The 64 bytes are the 8 * 8 samples of one grey channel. The side is a uint16_t because a JPEG
  // frame header stores its dimensions in 16 bits.
  return TestSupport::ClaimingSize(TestSupport::EncodeJpeg(8, 8, 1, std::vector<uint8_t>(64, 128)), side);
}

struct ClaimCase {
  std::string name;
  std::string file;
  std::string bytes;
  int deviceSide;  // the device's largest texture
  std::string logged;
};

class ImageClaim : public testing::TestWithParam<ClaimCase> {};

// The smaller of the device's largest texture and the game's largest picture
// (4096 a side) bounds what is decoded.
TEST_P(ImageClaim, AboveTheLargestSideIsRefusedBeforeDecoding) {
  const ClaimCase& c = GetParam();
  // Guards against an encoder that produced nothing: an empty file would also give no texture, for
  // the wrong reason.
  ASSERT_FALSE(c.bytes.empty());
  DrawableWorld world;
  // Must be set before the sprite is created, because creating it loads the image and applies the
  // limit.
  world.Device().mMaxTextureSize = c.deviceSide;
  world.Write(c.file, c.bytes);
  Orvik::Sprite* sprite = world.Sprites().CreateSprite(c.file);
  // A refused image does not fail the sprite. The caller gets a valid object whose texture is
  // null.
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->GetTexture(), nullptr);
  // The decoders log this at the header, before anything is allocated.
  EXPECT_TRUE(world.Logged(c.logged)) << c.logged;
}

// The rows put either limit in charge. For 4097 on a device that allows 8192 the game's 4096
// decides; for 2049 on a device that allows 2048 the device decides, although the picture is below
// 4096.
const ClaimCase kClaims[] = {
    {"Png", "huge.png", ClaimingPng(16384), 16384, "PNG of 16384 x 16384 refused: the largest side is 4096"},
    {"PngJustAboveTheGame", "big.png", ClaimingPng(4097), 8192,
     "PNG of 4097 x 4097 refused: the largest side is 4096"},
    {"PngJustAboveTheDevice", "big.png", ClaimingPng(2049), 2048,
     "PNG of 2049 x 2049 refused: the largest side is 2048"},
    {"Jpeg", "huge.jpg", ClaimingJpeg(16384), 16384, "JPEG of 16384 x 16384 refused: the largest side is 4096"},
};

INSTANTIATE_TEST_SUITE_P(Headers, ImageClaim, testing::ValuesIn(kClaims),
                         [](const testing::TestParamInfo<ClaimCase>& info) { return info.param.name; });

}  // namespace
