/*
 * Checks the engine's text conversions: values printed as text, UTF-8 turned into UTF-16 and back,
 * and a UTF-8 string cut to a byte limit. The functions are called directly and the tests share no
 * state. The cut works in place on its string and is driven by a table, in which each row pairs a
 * text and a limit with what must remain.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <ostream>
#include <string>

#include "engine/script/TextConversion.h"

namespace {

using Orvik::ToString;

TEST(ToString, NumbersFlagsAndColours) {
  EXPECT_EQ(ToString(-5), "-5");
  EXPECT_EQ(ToString(0), "0");
  EXPECT_EQ(ToString(INT_MIN), "-2147483648");
  EXPECT_EQ(ToString(1234567), "1234567") << "no grouping";
  EXPECT_EQ(ToString(-5L), ToString(-5));
  EXPECT_EQ(ToString(4294967295u), "4294967295");
  EXPECT_EQ(ToString(true), "true");
  EXPECT_EQ(ToString(false), "false");
  EXPECT_EQ(ToString(Orvik::Colour(1, 0.5f, 0, 1)), "1 0.5 0 1");
  // At most six significant digits, with an exponent for very small values: a third gives
  // 0.333333.
  EXPECT_EQ(ToString(Orvik::Colour(1.0f / 3, 1e-7f, 0.25f, 1)), "0.333333 1e-07 0.25 1");
}

TEST(TextConversion, Utf8AndUtf16RoundTrip) {
  const std::string text = "Verdalia \xC3\xA9 \xF0\x9F\x8D\x93";
  const std::u16string wide = Orvik::AnsiToUtf16(text);
  // F0 9F 8D 93 is U+1F353, above U+FFFF, so it takes the surrogate pair D83C DF53; C3 A9 becomes
  // the single unit E9.
  EXPECT_EQ(wide, (std::u16string{u'V', u'e', u'r', u'd', u'a', u'l', u'i', u'a', u' ', 0xE9, u' ', 0xD83C, 0xDF53}));
  EXPECT_EQ(Orvik::Utf16ToAnsi(wide), text);
  EXPECT_EQ(Orvik::AnsiToUtf16(""), u"");
}

TEST(TextConversion, BrokenInputBecomesReplacementCharacters) {
  // C0 AF is an overlong form that UTF-8 forbids, and the pair gives one U+FFFD. The literal is
  // split because "\xAFb" would read as a single hex escape.
  EXPECT_EQ(Orvik::AnsiToUtf16("a\xC0\xAF" "b"), u"a\uFFFDb");
  EXPECT_EQ(Orvik::Utf16ToAnsi(std::u16string{u'a', 0xD800, u'b'}), "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(Orvik::Utf16ToAnsi(std::u16string{u'a', 0xDC00}), "a\xEF\xBF\xBD");
}

TEST(TextConversion, NarrowTextIsCutAtTheFirstZero) {
  EXPECT_EQ(Orvik::Utf16ToAnsi(std::u16string{u'a', u'b', 0, u'c'}), "ab");
  EXPECT_EQ(Orvik::AnsiToUtf16(std::string("a\0b", 3)), (std::u16string{u'a', 0, u'b'}))
      << "exactly the given length is converted";
}

// A cut never splits a character: a valid text stays valid.
struct CutCase {
  const char* label;
  std::string text;
  std::size_t maxBytes;
  std::string cut;
};

void PrintTo(const CutCase& c, std::ostream* os) { *os << c.label; }

class CutUtf8Test : public testing::TestWithParam<CutCase> {};

TEST_P(CutUtf8Test, KeepsWholeCharacters) {
  std::string text = GetParam().text;
  const bool cut = Orvik::CutUtf8(text, GetParam().maxBytes);
  EXPECT_EQ(text, GetParam().cut);
  // The result tells whether bytes were removed, so a text of exactly the limit gives false.
  EXPECT_EQ(cut, GetParam().cut.size() != GetParam().text.size());
}

const CutCase kCuts[] = {
    {"Shorter", "abc", 4, "abc"},
    {"Exactly", "abcd", 4, "abcd"},
    {"Ascii", "abcdef", 4, "abcd"},
    {"Nothing", "abc", 0, ""},
    {"BeforeTwoBytes", "abc\xC3\xA9", 4, "abc"},
    {"AfterTwoBytes", "ab\xC3\xA9z", 4, "ab\xC3\xA9"},
    {"InsideThreeBytes", "ab\xE2\x82\xAC", 4, "ab"},
    {"InsideFourBytes", "a\xF0\x9F\x8D\x93", 4, "a"},
    {"FourBytesWhole", "a\xF0\x9F\x8D\x93z", 5, "a\xF0\x9F\x8D\x93"},
    {"FourBytesAtStart", "\xF0\x9F\x8D\x93", 2, ""},
    // Not UTF-8: no character to keep whole, the bound holds.
    {"ContinuationRun", "a\x80\x80\x80\x80\x80", 4, "a\x80\x80\x80"},
    {"ContinuationsOnly", "\x80\x80\x80", 1, "\x80"},
};

INSTANTIATE_TEST_SUITE_P(Texts, CutUtf8Test, testing::ValuesIn(kCuts),
                         [](const testing::TestParamInfo<CutCase>& info) { return info.param.label; });

}  // namespace
