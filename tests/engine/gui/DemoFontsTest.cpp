// The generated demo fonts, read from the staged data folder the way the
// game reads them: every code of the covered ranges has a glyph inside the
// atlas, every row of the file made it into the table, and the glyphs are
// white so that the draw gives them their colour.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/file/FileSysManager.h"
#include "engine/gui/Font.h"
#include "engine/gui/FontManager.h"
#include "engine/log/LogManager.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteManager.h"
#include "engine/script/LuaScript.h"
#include "engine/script/LuaStackGuard.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/RecordingDevice.h"

namespace {

// Both ends are included; a single code is written as a range with equal ends.
struct CodeRange {
  uint32_t first, last;
};

const CodeRange kCovered[] = {
    {0x20, 0x7E},     {0xA0, 0xFF},     {0x20AC, 0x20AC}, {0x2018, 0x2019},
    {0x201C, 0x201D}, {0x0400, 0x045F},
};

class DemoFonts : public testing::TestWithParam<const char*> {
 protected:
  // The start folder is the parent of MEDIA_DIR, so the relative search folder "media" resolves to
  // the staged data.
  DemoFonts() : mFiles(std::filesystem::path(MEDIA_DIR).parent_path().string()) {
    mFiles.AddSearchPath("media");
    auto device = std::make_unique<TestSupport::RecordingDevice>();
    // Kept before ownership moves into the render system, so the tests can inspect the textures.
    // The pointer is valid only as long as mRender keeps the device.
    mDevice = device.get();
    mRender = std::make_unique<Orvik::RenderSystem>(std::move(device), nullptr, 1024u, 768u, true);
    mSprites = std::make_unique<Orvik::SpriteManager>();
    mFonts = std::make_unique<Orvik::FontManager>();
  }
  // Fonts go first because they refer to sprites, then the sprites; the render system follows when
  // the members are destroyed.
  ~DemoFonts() override {
    mFonts.reset();
    mSprites.reset();
  }

  std::string File() const { return std::string(GetParam()) + ".fnt"; }

  TestSupport::AssertionRecorder mReports;
  Orvik::LogManager mLog;
  Orvik::FileSysManager mFiles;
  TestSupport::RecordingDevice* mDevice = nullptr;
  std::unique_ptr<Orvik::RenderSystem> mRender;
  std::unique_ptr<Orvik::SpriteManager> mSprites;
  std::unique_ptr<Orvik::FontManager> mFonts;
};

TEST_P(DemoFonts, EveryCoveredCodeHasAGlyphInsideTheAtlas) {
  Orvik::Font* font = mFonts->GetFont(File());
  ASSERT_TRUE(font->CanDraw());
  const Orvik::Sprite* image = font->GetImage();
  EXPECT_GE(font->GetLineHeight(), 12.0f);
  for (const CodeRange& range : kCovered) {
    for (uint32_t code = range.first; code <= range.last; ++code) {
      const Orvik::Glyph* glyph = font->GetGlyph(code);
      // Stops the test here, since the checks below dereference the glyph.
      ASSERT_NE(glyph, nullptr) << "U+" << std::hex << code;
      EXPECT_GT(glyph->w, 0.0f);
      EXPECT_EQ(glyph->h, font->GetLineHeight()) << "one line height for all";
      EXPECT_GE(glyph->x, 0.0f);
      EXPECT_GE(glyph->y, 0.0f);
      // A glyph may end exactly on the atlas edge, so equality is allowed.
      EXPECT_LE(glyph->x + glyph->w, image->mTextureWidth) << "U+" << std::hex << code;
      EXPECT_LE(glyph->y + glyph->h, image->mTextureHeight) << "U+" << std::hex << code;
    }
  }
  EXPECT_EQ(font->GetGlyph(Orvik::Font::kLineFeed), nullptr) << "a line feed draws nothing";
  EXPECT_EQ(mReports.Count(), 0u);
}

TEST_P(DemoFonts, EveryRowOfTheFileIsAGlyph) {
  Orvik::LuaScript script;
  // DoFile returns true on failure, hence the inverted check.
  ASSERT_FALSE(script.DoFile(File(), true)) << script.GetLastError();
  Orvik::LuaStackGuard guard(script);
  EXPECT_EQ(script.GetGlobal("Image").ToString(), std::string(GetParam()) + ".png");
  std::vector<uint32_t> codes;
  // ForEachItem returns how many rows it visited, while codes grows only for rows that give five
  // numbers. A malformed row therefore shows up as a difference between the two.
  const int rows = script.GetGlobal("CharList").ForEachItem([&](int, const Orvik::LuaObject& row) {
    float c, x, y, w, h;
    // Codes pass through a float, which holds whole numbers exactly up to 2^24, well above the
    // last Unicode code.
    if (row.GetFloat5(c, x, y, w, h)) codes.push_back(static_cast<uint32_t>(c));
  });
  EXPECT_EQ(static_cast<int>(codes.size()), rows) << "every row is five numbers";
  Orvik::Font* font = mFonts->GetFont(File());
  for (uint32_t code : codes) EXPECT_NE(font->GetGlyph(code), nullptr) << code;
}

TEST_P(DemoFonts, GlyphsAreWhiteWithAlpha) {
  ASSERT_TRUE(mFonts->GetFont(File())->CanDraw());
  // Only one font was loaded, so the single texture must be its atlas and begin() is certain to
  // find it.
  ASSERT_EQ(mDevice->mTextures.size(), 1u);
  const auto& pixels = mDevice->mTextures.begin()->second.mPixels;
  int inked = 0;
  // Four bytes make a pixel, with alpha last. Fully transparent pixels are skipped because their
  // colour never shows; the others must be 255 in all three colour bytes, whatever their alpha.
  for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
    if (pixels[i + 3] == 0) continue;
    ++inked;
    ASSERT_EQ(pixels[i], 255);
    ASSERT_EQ(pixels[i + 1], 255);
    ASSERT_EQ(pixels[i + 2], 255);
  }
  // Without this, a blank atlas would pass, as the loop would have checked nothing.
  EXPECT_GT(inked, 1000);
}

// The font name doubles as the test name, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Media, DemoFonts, testing::Values("font01", "font02", "font04"),
                         [](const testing::TestParamInfo<const char*>& info) { return info.param; });

}  // namespace
