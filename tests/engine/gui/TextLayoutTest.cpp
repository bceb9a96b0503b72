// Where glyphs land, from the glyph table alone. Every expected position
// below is worked out by hand from the wrapping and alignment rules with
// the glyph sizes of TestFont.h: letters 10 x 20, 'W' 30, a space 5 x 18,
// line height 20.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/gui/Font.h"
#include "engine/gui/TextAlign.h"
#include "engine/gui/TextLayout.h"
#include "tests/engine/gui/TestFont.h"
#include "tests/support/AssertionRecorder.h"

using Orvik::Rect;
using Orvik::TA_HCENTER;
using Orvik::TA_RIGHT;
using Orvik::TA_VCENTER;

namespace {

// Checks text measuring and glyph placement with plain numbers, without a device. Place turns a
// table row into one TextLayout call and collects the quads handed to its callback, which are then
// compared with the row's expected list. The same rows run a second time in every ordered pair, to
// show that the buffers kept between calls carry nothing over. Further tests cover GetTextSize,
// the splitting into words, the truncation of floats and the filling of the glyph table. All
// expected numbers depend on the glyph sizes in TestFont.h, so a change there means working them
// out again.
struct Placed {
  char16_t code;
  float x, y, w, h;
  bool operator==(const Placed&) const = default;
};

// gtest finds this overload by the argument's type and uses it in failure messages. The cast to
// char is enough because the codes expected in the tables are plain ASCII.
void PrintTo(const Placed& p, std::ostream* os) {
  *os << "'" << static_cast<char>(p.code) << "' at (" << p.x << ", " << p.y << ") size (" << p.w << ", " << p.h
      << ")";
}

// Picks which TextLayout function Place calls for a row.
enum class Mode { Area, Clipped, Line, Aligned, AlignedScaled };

// One row serves all modes, and Place passes on only what the chosen function takes: Line uses
// just the position and sRatio, Aligned leaves out hRatio and the two sizes, and Clipped leaves
// out the sizes. Values in the other columns have no effect on the result.
struct LayoutCase {
  const char* name;
  Mode mode;
  std::u16string text;
  Rect area;  // for Line: its left and top are the position
  uint32_t flags;
  float sRatio, hRatio, sizeW, sizeH;
  std::vector<Placed> expected;
};

// Without this overload gtest would print the bytes of the struct as the parameter's value.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

// Runs the layout function of the row's mode and returns the quads in the order the callback
// received them.
std::vector<Placed> Place(const Orvik::Font& font, const LayoutCase& c) {
  std::vector<Placed> out;
  auto collect = [&out](const Orvik::GlyphQuad& q) {
    // The code and box are copied out, so the result doesn't depend on the quad or the font
    // afterwards. Glyph codes are stored in a wider type, and the cast is needed because braces
    // don't allow narrowing.
    out.push_back({static_cast<char16_t>(q.glyph->code), q.x, q.y, q.w, q.h});
  };
  using Orvik::TextLayout;
  switch (c.mode) {
    case Mode::Area:
      TextLayout::PlaceArea(font, c.area, c.text, c.sizeW, c.sizeH, c.flags, c.sRatio, c.hRatio, collect);
      break;
    case Mode::Clipped:
      TextLayout::PlaceAreaClipped(font, c.area, c.text, c.flags, c.sRatio, c.hRatio, collect);
      break;
    case Mode::Line:
      TextLayout::PlaceLine(font, {c.area.left, c.area.top}, c.text, c.sRatio, collect);
      break;
    case Mode::Aligned:
      TextLayout::PlaceAligned(font, c.area, c.text, c.flags, c.sRatio, collect);
      break;
    case Mode::AlignedScaled:
      TextLayout::PlaceAlignedScaled(font, c.area, c.text, c.sRatio, c.hRatio, c.sizeW, c.sizeH, c.flags,
                                     collect);
      break;
  }
  return out;
}

// 200 wide and 100 high with its centre at (200, 100), the point the centring sums below start
// from.
const Rect kWide(100, 50, 300, 150);

// The four numbers after the flags are sRatio, hRatio, sizeW and sizeH. The area modes end each
// word with a space, so their expected lists hold a space glyph the text doesn't have. A word
// joins a line only while the sum stays below the width: 25 + 25 = 50 breaks in an area 50 wide
// and fits in one 51 wide. PlaceArea truncates each position after adding up: in the case with two
// centred lines the second stands at 70 + 40.5 = 110.5, drawn at 110.
const LayoutCase kLayoutCases[] = {
    // "WWW " is 95 wide, more than the area: it still takes the first line.
    {"FirstWordWiderThanAreaStandsAlone", Mode::Area, u"WWW ab", Rect(100, 50, 150, 150), 0, 1, 1, 1, 1,
     {{'W', 100, 50, 30, 20}, {'W', 130, 50, 30, 20}, {'W', 160, 50, 30, 20}, {' ', 190, 50, 5, 18},
      {'a', 100, 68, 10, 20}, {'b', 110, 68, 10, 20}, {' ', 120, 68, 5, 18}}},
    // Lines "a ", " ", "b "; the pitch is the space's height, 18.
    {"TwoLineFeedsGiveABlankMiddleLine", Mode::Area, u"a\n\nb", kWide, 0, 1, 1, 1, 1,
     {{'a', 100, 50, 10, 20}, {' ', 110, 50, 5, 18}, {' ', 100, 68, 5, 18},
      {'b', 100, 86, 10, 20}, {' ', 110, 86, 5, 18}}},
    {"LeadingLineFeedGivesABlankFirstLine", Mode::Area, u"\nab", kWide, 0, 1, 1, 1, 1,
     {{' ', 100, 50, 5, 18}, {'a', 100, 68, 10, 20}, {'b', 110, 68, 10, 20}, {' ', 120, 68, 5, 18}}},
    // "aa " 25 + "bb " 25 reach the width 50 only with their spaces.
    {"TrailingSpacesCountInTheWidth", Mode::Area, u"aa bb", Rect(100, 50, 150, 150), 0, 1, 1, 1, 1,
     {{'a', 100, 50, 10, 20}, {'a', 110, 50, 10, 20}, {' ', 120, 50, 5, 18},
      {'b', 100, 68, 10, 20}, {'b', 110, 68, 10, 20}, {' ', 120, 68, 5, 18}}},
    {"WordsShareALineBelowTheWidth", Mode::Area, u"aa bb", Rect(100, 50, 151, 150), 0, 1, 1, 1, 1,
     {{'a', 100, 50, 10, 20}, {'a', 110, 50, 10, 20}, {' ', 120, 50, 5, 18},
      {'b', 125, 50, 10, 20}, {'b', 135, 50, 10, 20}, {' ', 145, 50, 5, 18}}},
    {"ConsecutiveSpacesEachTakeTheirPlace", Mode::Area, u"a  b", kWide, 0, 1, 1, 1, 1,
     {{'a', 100, 50, 10, 20}, {' ', 110, 50, 5, 18}, {' ', 115, 50, 5, 18},
      {'b', 120, 50, 10, 20}, {' ', 130, 50, 5, 18}}},
    {"CodesWithoutGlyphAreSkipped", Mode::Area, u"a?\uFFFFb", kWide, 0, 1, 1, 1, 1,
     {{'a', 100, 50, 10, 20}, {'b', 110, 50, 10, 20}, {' ', 120, 50, 5, 18}}},
    // Height scale 2, line ratio 1.5: the line measures 18 * 2 * 1.5 = 54
    // and the pitch applies both again: 54 * 2 * 1.5 = 162.
    {"LinePitchTakesBothRatiosTwice", Mode::Area, u"a\nb", kWide, 0, 1, 1.5f, 1, 2,
     {{'a', 100, 50, 10, 40}, {' ', 110, 50, 5, 36}, {'b', 100, 212, 10, 40}, {' ', 110, 212, 5, 36}}},
    // Advance w * s * sw = 10 * 0.75 * 2 = 15; quads 20 wide, 7.5 truncated.
    {"SpacingAndWidthScaleMultiply", Mode::Area, u"ab", kWide, 0, 0.75f, 1, 2, 1,
     {{'a', 100, 50, 20, 20}, {'b', 115, 50, 20, 20}, {' ', 130, 50, 10, 18}}},
    // "ab " is 25 wide: 100 + 100 - 12.5 = 187.5, truncated per glyph.
    {"CentreIsTestedBeforeRight", Mode::Area, u"ab", kWide, TA_HCENTER | TA_RIGHT, 1, 1, 1, 1,
     {{'a', 187, 50, 10, 20}, {'b', 197, 50, 10, 20}, {' ', 207, 50, 5, 18}}},
    {"RightKeepsTheTrailingSpaceInside", Mode::Area, u"ab", kWide, TA_RIGHT, 1, 1, 1, 1,
     {{'a', 275, 50, 10, 20}, {'b', 285, 50, 10, 20}, {' ', 295, 50, 5, 18}}},
    // One line: centred by the line height times the height scale,
    // 50 + 50 - 40 / 2 = 80.
    {"OneLineCentresByTheLineHeight", Mode::Area, u"a", kWide, TA_VCENTER, 1, 1, 1, 2,
     {{'a', 100, 80, 10, 40}, {' ', 110, 80, 5, 36}}},
    // Two lines, ratio 1.5: block 2 * 20 * 1.5 = 60, top 100 - 30 = 70;
    // pitch 18 * 1.5 * 1.5 = 40.5.
    {"SeveralLinesCentreByCountTimesRatio", Mode::Area, u"a\nb", kWide, TA_VCENTER, 1, 1.5f, 1, 1,
     {{'a', 100, 70, 10, 20}, {' ', 110, 70, 5, 18}, {'b', 100, 110, 10, 20}, {' ', 110, 110, 5, 18}}},
    // The clipped wrap ignores scales and keeps fractions: (300 + 100 - 25)
    // = 375 halved with integer division is 187; pitch 18 * 1.5 * 1.5.
    {"ClippedCentresWithIntegerHalving", Mode::Clipped, u"ab\na", kWide, TA_HCENTER, 1, 1.5f, 1, 1,
     {{'a', 187, 50, 10, 20}, {'b', 197, 50, 10, 20}, {' ', 207, 50, 5, 18},
      {'a', 192, 90.5f, 10, 20}, {' ', 202, 90.5f, 5, 18}}},
    {"ClippedKeepsFractionalAdvances", Mode::Clipped, u"ab", kWide, 0, 0.85f, 1, 1, 1,
     {{'a', 100, 50, 10, 20}, {'b', 108.5f, 50, 10, 20}, {' ', 117, 50, 5, 18}}},
    // One line draws a line feed's glyph like any other and truncates.
    {"LineDrawsEveryGlyphItHas", Mode::Line, u"a\nb", Rect(10.7f, 20.9f, 0, 0), 0, 0.5f, 1, 1, 1,
     {{'a', 10, 20, 10, 20}, {'\n', 15, 20, 7, 99}, {'b', 19, 20, 10, 20}}},
    // W = 25: 200 - (25 / 2 = 12) = 188, not 187.5.
    {"AlignedCentreHalvesTheTruncatedWidth", Mode::Aligned, u"ab ", kWide, TA_HCENTER | TA_RIGHT, 1, 1, 1, 1,
     {{'a', 188, 50, 10, 20}, {'b', 198, 50, 10, 20}, {' ', 208, 50, 5, 18}}},
    // H of "a " is the space's 18: 100 - 9 = 91.
    {"AlignedRightAndVerticalCentre", Mode::Aligned, u"a ", kWide, TA_RIGHT | TA_VCENTER, 1, 1, 1, 1,
     {{'a', 285, 91, 10, 20}, {' ', 295, 91, 5, 18}}},
    // W = 2 * 25 * 0.75 = 37.5: (400 - 37.5 = 362.5 -> 362) / 2 = 181;
    // advance 2 * 0.75 * w; the trailing space gives H = 18 * 2 * 1.5 = 54,
    // so the top is 100 - 27.
    {"AlignedScaledCentresAndStretches", Mode::AlignedScaled, u"ab ", kWide, TA_HCENTER | TA_VCENTER, 0.75f,
     1.5f, 2, 2,
     {{'a', 181, 73, 20, 40}, {'b', 196, 73, 20, 40}, {' ', 211, 73, 10, 36}}},
};

// Each test gets its own font, filled before the body runs.
class Layout : public testing::TestWithParam<LayoutCase> {
 protected:
  Layout() { TestSupport::MakeTestFont(mFont); }
  Orvik::Font mFont;
};

// The whole lists are compared, so a missing, extra or reordered glyph fails as well as a wrong
// position. The floats must match exactly, with no tolerance.
TEST_P(Layout, GlyphsLandWhereTheRulesPutThem) {
  EXPECT_EQ(Place(mFont, GetParam()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rules, Layout, testing::ValuesIn(kLayoutCases),
                         [](const testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

// Wrapped lines are laid out in buffers kept between calls: whatever was
// placed before, longer or wrapped into more lines, must leave no trace.
TEST(LayoutAfterAnother, EveryCasePlacesTheSameWhateverCameBefore) {
  // One font serves all pairs, and the pairs include each case after itself.
  Orvik::Font font;
  TestSupport::MakeTestFont(font);
  for (const LayoutCase& before : kLayoutCases) {
    for (const LayoutCase& c : kLayoutCases) {
      // The result is ignored on purpose; this call only leaves its lines behind in the buffers
      // for the next one.
      Place(font, before);
      EXPECT_EQ(Place(font, c), c.expected) << before.name << " then " << c.name;
    }
  }
}

struct SizeCase {
  const char* name;
  std::u16string text;
  float sRatio, hRatio, sizeW, sizeH;
  float width, height;
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

// The width adds up the advances and the height comes from the last glyph that counts: "ab." is 10
// + 10 + 4 = 24 wide but only 10 high. Line feeds are left out although the font has a glyph for
// them, so its height of 99 never shows. With ratios and scales "ab" gives 20 * 0.5 * 3 = 30 by 20
// * 1.5 * 2 = 60.
const SizeCase kSizeCases[] = {
    {"EmptyText", u"", 1, 1, 1, 1, 0, 0},
    {"OnlyCodesTheFontLacks", u"?\uFFFF\u0416", 1, 1, 1, 1, 0, 0},
    {"PlainLetters", u"ab", 1, 1, 1, 1, 20, 20},
    {"HeightOfTheLastMeasurableGlyph", u"ab.", 1, 1, 1, 1, 24, 10},
    {"TrailingSpaceCountsAndSetsTheHeight", u"a ", 1, 1, 1, 1, 15, 18},
    {"LineFeedIsNeverMeasured", u"a\nb\n", 1, 1, 1, 1, 20, 20},
    {"RatiosAndScalesMultiply", u"ab", 0.5f, 1.5f, 3, 2, 30, 60},
};

class TextSize : public testing::TestWithParam<SizeCase> {
 protected:
  TextSize() { TestSupport::MakeTestFont(mFont); }
  Orvik::Font mFont;
};

TEST_P(TextSize, MeasuresGlyphAdvancesAndLastHeight) {
  const SizeCase& c = GetParam();
  const Orvik::Vector2 size = mFont.GetTextSize(c.text, c.sRatio, c.hRatio, c.sizeW, c.sizeH);
  EXPECT_FLOAT_EQ(size.x, c.width);
  EXPECT_FLOAT_EQ(size.y, c.height);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextSize, testing::ValuesIn(kSizeCases),
                         [](const testing::TestParamInfo<SizeCase>& info) { return info.param.name; });

TEST(TextLayoutWords, EveryWordKeepsASpaceAndLineFeedsStandAlone) {
  using W = std::vector<std::u16string>;
  // The last word gets a space too, although the text ends without one.
  EXPECT_EQ(Orvik::TextLayout::SplitWords(u"ab c"), (W{u"ab ", u"c "}));
  // Between two line feeds stands an empty word, which becomes a lone space. That space gives the
  // blank line its height in the layout cases above.
  EXPECT_EQ(Orvik::TextLayout::SplitWords(u"a\n\nb"), (W{u"a ", u"\n", u" ", u"\n", u"b "}));
  // A separator at the very end adds no further word.
  EXPECT_EQ(Orvik::TextLayout::SplitWords(u"a "), (W{u"a "}));
  EXPECT_EQ(Orvik::TextLayout::SplitWords(u"a\n"), (W{u"a ", u"\n"}));
  EXPECT_EQ(Orvik::TextLayout::SplitWords(u""), W{});
}

// Converting a float that doesn't fit into an int is undefined in C++, so such values have to be
// caught before the cast. They end at plus or minus 2 to the power of 30, which a 32-bit int
// holds, and not-a-number becomes 0.
TEST(TextLayoutTruncate, CutsTowardsZeroAndClampsWhatNoIntHolds) {
  using Orvik::TextLayout;
  EXPECT_EQ(TextLayout::Truncate(2.9f), 2);
  EXPECT_EQ(TextLayout::Truncate(-2.9f), -2);
  EXPECT_EQ(TextLayout::Truncate(std::nanf("")), 0);
  EXPECT_EQ(TextLayout::Truncate(1e20f), 1 << 30);
  EXPECT_EQ(TextLayout::Truncate(-1e20f), -(1 << 30));
  EXPECT_EQ(TextLayout::Truncate(std::numeric_limits<float>::infinity()), 1 << 30);
}

// The font never gets a SetGlyphs call. Vertical centring is asked for as well, so the layout also
// has to cope with a font whose line height no row has set.
TEST(FontWithoutGlyphs, MeasuresNothingAndPlacesNothing) {
  Orvik::Font font;
  EXPECT_EQ(font.GetGlyphCount(), 0u);
  EXPECT_EQ(font.GetTextSize(u"ab"), Orvik::Vector2(0, 0));
  int placed = 0;
  Orvik::TextLayout::PlaceArea(font, kWide, u"ab cd\nef", 1, 1, TA_VCENTER, 1, 1, [&](auto&) { ++placed; });
  EXPECT_EQ(placed, 0);
}

TEST(FontGlyphTable, RowsOutsideTheTableAreSkippedWithALogLine) {
  TestSupport::AssertionRecorder reports;
  Orvik::Font font;
  std::vector<Orvik::Glyph> rows = TestSupport::TestGlyphRows();
  // Each of these three rows is 4 high and comes after the 'W' row. If one of them were stored,
  // the line height would turn from 20 into 4.
  rows.push_back({1, 2, 3, 4, 65535});
  rows.push_back({1, 2, 3, 4, -7});
  rows.push_back({1, 2, 3, 4, 1 << 30});
  font.SetGlyphs(rows);
  // The count is the size of the table, not the number of rows stored: only six rows went in.
  EXPECT_EQ(font.GetGlyphCount(), Orvik::Font::kTableSize);
  EXPECT_EQ(font.GetGlyph(0xFFFF), nullptr);
  EXPECT_FLOAT_EQ(font.GetLineHeight(), 20) << "the last stored row sets the line height";
  // A skipped row is no reason for a report.
  EXPECT_EQ(reports.Count(), 0u);
}

// The line height follows the replacement too: 8 from the second row, not 20 from the first.
TEST(FontGlyphTable, ALaterRowOfTheSameCodeReplacesTheEarlier) {
  Orvik::Font font;
  font.SetGlyphs({{0, 0, 10, 20, 'a'}, {50, 60, 7, 8, 'a'}});
  ASSERT_NE(font.GetGlyph('a'), nullptr);
  EXPECT_FLOAT_EQ(font.GetGlyph('a')->x, 50);
  EXPECT_FLOAT_EQ(font.GetGlyph('a')->w, 7);
  EXPECT_FLOAT_EQ(font.GetLineHeight(), 8);
}

}  // namespace
