// Font files, the font manager's cache and what a draw hands the render
// system, on a recording device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui/TextAlign.h"
#include "engine/render/Sprite.h"
#include "tests/engine/gui/FontWorld.h"

using Orvik::Colour;
using Orvik::Font;
using Orvik::Rect;
using TestSupport::FontWorld;

namespace {

// ---- Loading ----------------------------------------------------------------

struct LoadCase {
  const char* name;
  std::string file;
  // Expected from both Load and CanDraw; it also picks which half of the glyph checks the test
  // runs.
  bool drawable;
  const char* logged;  // the font's own line, once; empty for none
};

// gtest finds this by its name and prints the case's name in messages instead of the struct's raw
// bytes.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

// Every drawable case must give a glyph for A (65) and none for B or C, because the test checks
// just that. A bad row costs only itself: 70000, 65535 and -1 are logged while the A beside them
// still loads. In LuaError the unclosed brace keeps the whole chunk from running, so Image is
// never set and the complaint is about Image.
const LoadCase kLoadCases[] = {
    {"GoodFile", "Image = 'glyphs.png' CharList = { {65, 0, 0, 8, 12} }", true, ""},
    {"RowsThatAreNotFiveNumbersAreSkipped",
     "Image = 'glyphs.png' CharList = { 'junk', {66, 1, 2, 3}, {65, 0, 0, 8, 12}, {67, 'x', 0, 6, 12} }", true,
     ""},
    {"CodeAboveTheTable", "Image = 'glyphs.png' CharList = { {65, 0, 0, 8, 12}, {70000, 0, 0, 8, 12} }", true,
     "Font glyph code out of range: 70000"},
    {"CodeOneAboveTheLast", "Image = 'glyphs.png' CharList = { {65, 0, 0, 8, 12}, {65535, 0, 0, 8, 12} }", true,
     "Font glyph code out of range: 65535"},
    {"NegativeCode", "Image = 'glyphs.png' CharList = { {-1, 0, 0, 8, 12}, {65, 0, 0, 8, 12} }", true,
     "Font glyph code out of range: -1"},
    {"WithoutImage", "CharList = { {65, 0, 0, 8, 12} }", false, "wrong file (Image): font.fnt"},
    {"ImageNotAString", "Image = {} CharList = { {65, 0, 0, 8, 12} }", false, "wrong file (Image): font.fnt"},
    {"WithoutCharList", "Image = 'glyphs.png'", false, "wrong file (CharList): font.fnt"},
    {"CharListNotATable", "Image = 'glyphs.png' CharList = 5", false, "wrong file (CharList): font.fnt"},
    {"ImageFileMissing", "Image = 'nothere.png' CharList = { {65, 0, 0, 8, 12} }", false,
     "Font image not loaded: nothere.png (font.fnt)"},
    {"NoUsableRow", "Image = 'glyphs.png' CharList = { {65, 0}, 'x' }", false, "Font without glyphs: font.fnt"},
    {"LuaError", "Image = 'glyphs.png' CharList = {", false, "wrong file (Image): font.fnt"},
};

class FontLoad : public testing::TestWithParam<LoadCase> {
 protected:
  FontWorld mFonts;
};

TEST_P(FontLoad, BrokenFilesGiveAFontThatDrawsNothingAndGoOn) {
  const LoadCase& c = GetParam();
  mFonts.mWorld.Write("font.fnt", c.file);
  Font font;
  EXPECT_EQ(font.Load("font.fnt"), c.drawable);
  EXPECT_EQ(font.CanDraw(), c.drawable);
  // The streamed message is evaluated only when the check fails, that is with at least one report,
  // so Reports()[0] never indexes an empty list.
  EXPECT_EQ(mFonts.mWorld.mReports.Count(), 0u) << mFonts.mWorld.mReports.Reports()[0];
  // An empty string means the case expects no particular line; the log is then not looked at.
  if (*c.logged) {
    EXPECT_EQ(mFonts.LogCount(c.logged), 1) << mFonts.mWorld.mLog.mDebugWindow->mText;
  }
  if (c.drawable) {
    ASSERT_NE(font.GetGlyph('A'), nullptr);
    EXPECT_EQ(font.GetGlyph('B'), nullptr);
    EXPECT_EQ(font.GetGlyph('C'), nullptr);
  } else {
    // A failed load leaves no glyphs behind, so measuring text gives a zero size rather than the
    // size of a half-read table.
    EXPECT_EQ(font.GetGlyphCount(), 0u);
    EXPECT_EQ(font.GetTextSize(u"AAA"), Orvik::Vector2(0, 0));
  }
}

INSTANTIATE_TEST_SUITE_P(Files, FontLoad, testing::ValuesIn(kLoadCases),
                         [](const testing::TestParamInfo<LoadCase>& info) { return info.param.name; });

// Unlike a file with bad contents, which only writes to the log, a file that is not there shows up
// among the recorded assertion reports.
TEST(FontLoadFile, MissingFileIsReportedByTheScriptLoader) {
  FontWorld fonts;
  Font font;
  EXPECT_FALSE(font.Load("absent.fnt"));
  EXPECT_TRUE(fonts.mWorld.mReports.Saw("absent.fnt"));
  EXPECT_EQ(font.GetTextSize(u"a"), Orvik::Vector2(0, 0));
}

TEST(FontLoadFile, TableMatchesTheFileAndImageIsASprite) {
  FontWorld fonts;
  Font font;
  ASSERT_TRUE(font.Load("test.fnt"));
  // The count is the size of the whole table, not the number of rows in the file.
  EXPECT_EQ(font.GetGlyphCount(), Font::kTableSize);
  EXPECT_FLOAT_EQ(font.GetLineHeight(), 20);
  ASSERT_NE(font.GetGlyph('W'), nullptr);
  EXPECT_FLOAT_EQ(font.GetGlyph('W')->x, 41);
  EXPECT_FLOAT_EQ(font.GetGlyph('W')->w, 30);
  // The sprite manager owns the image, so the font must not delete it; the Clear test below relies
  // on the same rule.
  EXPECT_TRUE(fonts.mWorld.Sprites().Owns(font.GetImage()));
}

// ---- The cache ----------------------------------------------------------------

TEST(FontManagerCache, TwoSpellingsOfOneNameGiveOneFont) {
  FontWorld fonts;
  Font* first = fonts.mFonts->GetFont("Test.FNT");
  EXPECT_EQ(fonts.mFonts->GetFont("test.fnt"), first);
  EXPECT_EQ(fonts.mFonts->GetFont("TEST.fnt"), first);
  // Three lookups in different letter case leave one entry.
  EXPECT_EQ(fonts.mFonts->GetCount(), 1u);
  EXPECT_TRUE(first->CanDraw());
}

TEST(FontManagerCache, AFailedLoadIsKeptAndNotRetried) {
  FontWorld fonts;
  fonts.mWorld.Write("broken.fnt", "CharList = {}");
  Font* broken = fonts.mFonts->GetFont("broken.fnt");
  // A failed load still gives a font object, so callers can draw with it and get nothing instead
  // of checking for null.
  ASSERT_NE(broken, nullptr);
  EXPECT_EQ(fonts.mFonts->GetFont("Broken.fnt"), broken);
  // The second GetFont would have logged the line again if it had read the file anew; one
  // occurrence shows that it came from the cache.
  EXPECT_EQ(fonts.LogCount("wrong file (Image)"), 1);

  Font* absent = fonts.mFonts->GetFont("absent.fnt");
  EXPECT_EQ(fonts.mFonts->GetFont("absent.fnt"), absent);
  EXPECT_EQ(fonts.mWorld.mReports.Count(), 1u) << "a missing file is reported once";
}

TEST(FontManagerCache, ClearDeletesFontsAndLeavesImagesToTheSpriteManager) {
  FontWorld fonts;
  fonts.mFonts->GetFont("test.fnt");
  // Counted after the font is loaded, so its image is included and would be missed if Clear took
  // it away.
  const std::size_t sprites = fonts.mWorld.Sprites().GetCount();
  fonts.mFonts->Clear();
  EXPECT_EQ(fonts.mFonts->GetCount(), 0u);
  EXPECT_EQ(fonts.mWorld.Sprites().GetCount(), sprites);
  EXPECT_TRUE(fonts.mFonts->GetFont("test.fnt")->CanDraw()) << "loaded afresh";
}

TEST(FontManagerGetter, ReportsWhenMissing) {
  // No FontWorld exists in this test, hence no manager. The recorder has to be there before the
  // getter is called in order to catch its report.
  TestSupport::AssertionRecorder reports;
  EXPECT_EQ(Orvik::_GetFontManager(), nullptr);
  EXPECT_TRUE(reports.Saw("FontManager::mSingleton==NULL"));
}

// ---- What a draw hands the render system -------------------------------------

using Quad = TestSupport::DrawnQuad;

class FontDraw : public testing::Test {
 protected:
  // Uses mFonts, so mFonts must stay declared before mFont: members are initialised in the order
  // of their declaration.
  FontDraw() : mFont(mFonts.mFonts->GetFont("test.fnt")) {}

  template <class Body>
  std::vector<Quad> Drawn(Body body) {
    return mFonts.Drawn(body);
  }

  FontWorld mFonts;
  Font* mFont;
};

TEST_F(FontDraw, ColourIsSetForTheGlyphsAndRestoredAfter) {
  const Colour previous(0.2f, 0.4f, 0.6f, 0.8f);
  mFont->GetImage()->SetColour(previous);
  const Colour red(1, 0, 0, 1);
  const std::vector<Quad> quads = Drawn([&] { mFont->DrawText({10, 20}, u"ab", 1, red); });
  ASSERT_EQ(quads.size(), 2u);
  for (const Quad& q : quads) EXPECT_EQ(q.colour, red.ToARGB());
  // The first glyph starts at x 10 and is 10 wide, so b covers x 20 to 30 and, with a height of
  // 20, y 20 to 40.
  EXPECT_EQ(quads[1].box, Rect(20, 20, 30, 40));
  EXPECT_EQ(mFont->GetImage()->mColour, previous);
}

TEST_F(FontDraw, EveryDrawRestoresTheImageColour) {
  const Colour previous(0.1f, 0.2f, 0.3f, 0.4f);
  mFont->GetImage()->SetColour(previous);
  const Colour c(0, 1, 0, 1);
  const Rect area(0, 0, 200, 100);
  // The quads are thrown away; what counts is that no call in the sequence leaves its green
  // behind. The colour is checked once, after all of them.
  Drawn([&] {
    mFont->DrawTextAligned(area, u"ab", Orvik::TA_HCENTER, c, 1);
    mFont->DrawTextAlignedScaled(area, u"ab", 1, 1, 2, 2, c, 0);
    mFont->DrawTextArea(area, u"ab", 1, 1, 0, c, 1, 1);
    mFont->DrawTextAreaClipped(area, u"ab", area, 0, c, 1, 1);
    mFont->DrawTextAreaByKey(area, "greeting", 1, 1, 0, c, 1, 1);
    mFont->DrawTextAreaClippedByKey(area, "greeting", area, 0, c, 1, 1);
  });
  EXPECT_EQ(mFont->GetImage()->mColour, previous);
}

TEST_F(FontDraw, ByKeyDrawsTheTranslation) {
  const std::vector<Quad> quads = Drawn(
      [&] { mFont->DrawTextAreaByKey(Rect(100, 50, 300, 150), "greeting", 1, 1, 0, Colour(1, 1, 1, 1), 1, 1); });
  // FontWorld's string table translates "greeting" to W. The area draw adds a space after the
  // word, and that space is a quad too. W is 30 x 20, so from (100, 50) it reaches (130, 70).
  ASSERT_EQ(quads.size(), 2u) << "'W' and its space";
  EXPECT_EQ(quads[0].box, Rect(100, 50, 130, 70));
}

TEST_F(FontDraw, ClippedDrawCutsGlyphsAtTheClipRectangle) {
  const std::vector<Quad> quads = Drawn([&] {
    mFont->DrawTextAreaClipped(Rect(100, 50, 300, 150), u"ab", Rect(0, 0, 115, 60), 0, Colour(1, 1, 1, 1), 1, 1);
  });
  // Unclipped, a covers x 100 to 110, b 110 to 120, and the space starts at 120, beyond the clip's
  // right edge at 115. The bottom edge at 60 halves both letters, and b also loses its right half.
  ASSERT_EQ(quads.size(), 2u) << "the space lies outside";
  EXPECT_EQ(quads[0].box, Rect(100, 50, 110, 60));
  EXPECT_EQ(quads[1].box, Rect(110, 50, 115, 60));
}

TEST_F(FontDraw, FontThatFailedDrawsNothing) {
  // The glyph row is valid, so the missing Image alone is what makes this font draw nothing.
  mFonts.mWorld.Write("noimage.fnt", "CharList = { {97, 0, 0, 10, 20} }");
  Font* broken = mFonts.mFonts->GetFont("noimage.fnt");
  const auto quads = Drawn([&] {
    broken->DrawText({0, 0}, u"a", 1, Colour(1, 1, 1, 1));
    broken->DrawTextArea(Rect(0, 0, 100, 100), u"a", 1, 1, 0, Colour(1, 1, 1, 1), 1, 1);
  });
  EXPECT_TRUE(quads.empty());
}

}  // namespace
