/*
 * Checks the path of a game text from an XML table on disk to the UTF-16 string a look-up returns.
 * The fixture writes a table into a temporary folder, loads it through the file system's search
 * path and then asks for keys. Problems show up in two places the tests keep apart: the log, and
 * the assertion reports caught by the recorder. Malformed tables and overlong texts are only
 * logged, while missing files, unknown keys and invalid UTF-8 are also reported. A table must be
 * loaded before its keys are asked for.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>

#include "engine/file/FileSysManager.h"
#include "engine/log/LogManager.h"
#include "engine/script/LocaleManager.h"
#include "engine/script/TextConversion.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/TempDir.h"

namespace {

using Orvik::LocaleManager;

// mDir comes first because mFiles is built from its path, and so the folder also outlives the
// objects declared after it.
class LocaleManagerTest : public testing::Test {
 protected:
  LocaleManagerTest() : mFiles(mDir.Path().string()) {
    mLog.OpenDebugWindow();
    mFiles.AddSearchPath("media");
  }

  // A string table with the given entries inside "root".
  bool LoadEntries(const std::string& entries) {
    mDir.Write("media/strings.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n" + entries + "</root>\n");
    return mLocale.Load("strings.xml");
  }
  // Matches anywhere in the log, so a fragment need not be a whole line.
  bool Logged(const std::string& fragment) const {
    return mLog.mDebugWindow->mText.find(fragment) != std::string::npos;
  }

  TestSupport::TempDir mDir;
  TestSupport::AssertionRecorder mReports;
  Orvik::LogManager mLog;
  Orvik::FileSysManager mFiles;
  LocaleManager mLocale;
};

TEST_F(LocaleManagerTest, LooksUpTextsAsUtf16) {
  // The element around an entry may have any name: both "string" and "any" are read.
  ASSERT_TRUE(LoadEntries(
      "<string><text>game_name</text><translate>Verdalia</translate></string>\n"
      "<any><text>accent</text><translate>Caf\xC3\xA9</translate></any>\n"
      "<string><text>berry</text><translate>\xF0\x9F\x8D\x93!</translate></string>\n"
      "<string><text>a</text><translate>first</translate></string>\n"
      "<string><text>a</text><translate>second</translate></string>\n"
      "<string><text>cdata</text><translate><![CDATA[<b>&]]></translate></string>\n"
      "<string><text>entity</text><translate>A &amp; B</translate></string>\n"
      "<string><text>no_text</text></string>\n"
      "<!-- a comment is not an entry -->\n"));
  EXPECT_EQ(mLocale.getStringByNameAsUtf16("game_name"), u"Verdalia");
  EXPECT_EQ(mLocale.getStringByNameAsUtf16("accent"), u"Caf\u00e9");
  // U+1F353 lies beyond 16 bits and becomes a surrogate pair: 0xF353 is left after taking off
  // 0x10000, giving 0xD800 + 0x3C and 0xDC00 + 0x353.
  EXPECT_EQ(mLocale.getStringByNameAsUtf16("berry"), (std::u16string{0xD83C, 0xDF53, u'!'}));
  // Of two entries with one key, the later wins.
  EXPECT_EQ(mLocale.getStringByNameAsUtf16("a"), u"second");
  EXPECT_EQ(mLocale.getStringByNameAsUtf16("cdata"), u"<b>&");
  EXPECT_EQ(mLocale.getStringByNameAsUtf16("entity"), u"A & B");
  // An entry without a translation is known but empty, and the empty key gives an empty text too.
  // Neither counts as unknown, as the report count below shows.
  EXPECT_EQ(mLocale.getStringByNameAsUtf16("no_text"), u"");
  EXPECT_EQ(mLocale.getStringByNameAsUtf16(""), u"");
  EXPECT_EQ(mReports.Count(), 0u);
  // The free function takes no manager, yet it answers from the fixture's.
  EXPECT_EQ(Orvik::getStringByNameAsUtf16("game_name"), u"Verdalia");
}

TEST_F(LocaleManagerTest, KeysAreCaseSensitive) {
  ASSERT_TRUE(LoadEntries("<s><text>Key</text><translate>x</translate></s>"));
  EXPECT_EQ(mLocale.getStringByNameAsUtf16("key"), u"");
  EXPECT_TRUE(mReports.Saw("Don't find getStringByNameAsUtf16: key"));
}

TEST_F(LocaleManagerTest, UnknownKeyIsLoggedReportedAndEmpty) {
  ASSERT_TRUE(LoadEntries("<s><text>a</text><translate>x</translate></s>"));
  EXPECT_EQ(mLocale.getStringByNameAsUtf16("nope"), u"");
  EXPECT_TRUE(Logged("Don't find getStringByNameAsUtf16: nope"));
  ASSERT_EQ(mReports.Count(), 1u);
  EXPECT_TRUE(mReports.Saw("Don't find getStringByNameAsUtf16: nope"));
}

// A table short of texts asks once: the first unknown key is reported, the
// others are logged, each once however often it is asked for.
TEST_F(LocaleManagerTest, OnlyTheFirstUnknownKeyIsReportedAndEachIsLoggedOnce) {
  ASSERT_TRUE(LoadEntries("<s><text>game_name</text><translate>Verdalia</translate></s>"));
  // 180 look-ups of three unknown keys must yield one report in all.
  for (int frame = 0; frame < 60; ++frame)
    for (const char* key : {"mainmenu_play", "mainmenu_options", "mainmenu_exit"})
      EXPECT_EQ(mLocale.getStringByNameAsUtf16(key), u"");
  ASSERT_EQ(mReports.Count(), 1u);
  EXPECT_TRUE(mReports.Saw("Don't find getStringByNameAsUtf16: mainmenu_play"));
  const std::string& log = mLog.mDebugWindow->mText;
  for (const char* key : {"mainmenu_options", "mainmenu_exit"}) {
    const std::string line = std::string("Don't find getStringByNameAsUtf16: ") + key;
    const std::size_t at = log.find(line);
    EXPECT_NE(at, std::string::npos) << key;
    // The second search starts one character past the first match, so any further copy of the line
    // would be found.
    EXPECT_EQ(log.find(line, at + 1), std::string::npos) << key << " logged twice";
  }
  // The misses must not disturb the keys that are there.
  EXPECT_EQ(mLocale.getStringByNameAsUtf16("game_name"), u"Verdalia");
}

// The missing or empty file was reported as it was read: the texts it
// lacks are only logged.
class ReportedFileTest : public LocaleManagerTest, public testing::WithParamInterface<bool> {};

TEST_P(ReportedFileTest, HasNoKeyReported) {
  const bool empty = GetParam();
  // In the other case no file is written at all, so the load fails for want of one.
  if (empty) mDir.Write("media/strings.xml", "");
  EXPECT_FALSE(mLocale.Load("strings.xml"));
  // Taken after the load, so that its own reports are not blamed on the look-up.
  const std::size_t atLoad = mReports.Count();
  EXPECT_TRUE(mReports.Saw(empty ? "size==0" : "File not load: strings.xml"));
  EXPECT_EQ(mLocale.getStringByNameAsUtf16("game_name"), u"");
  EXPECT_EQ(mReports.Count(), atLoad);
  EXPECT_TRUE(Logged("Don't find getStringByNameAsUtf16: game_name"));
}

INSTANTIATE_TEST_SUITE_P(Files, ReportedFileTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Empty" : "Missing"; });

// Texts that are not UTF-8: named at load, reported and empty at look-up,
// and the other entries stay usable.
struct BadUtf8Case {
  const char* label;
  const char* bytes;
};

void PrintTo(const BadUtf8Case& c, std::ostream* os) { *os << c.label; }

class BadUtf8Test : public LocaleManagerTest, public testing::WithParamInterface<BadUtf8Case> {};

TEST_P(BadUtf8Test, GivesAnEmptyText) {
  // The bad bytes sit between "a" and "b": the look-up must drop the whole text, not just those
  // bytes. The load itself still succeeds.
  ASSERT_TRUE(LoadEntries(std::string("<s><text>bad</text><translate>a") + GetParam().bytes +
                          "b</translate></s><s><text>good</text><translate>ok</translate></s>"));
  EXPECT_TRUE(Logged("strings.xml: the text of \"bad\" is not valid UTF-8"));
  EXPECT_EQ(mLocale.getStringByNameAsUtf16("bad"), u"");
  EXPECT_TRUE(mReports.Saw("No utf8"));
  EXPECT_EQ(mLocale.getStringByNameAsUtf16("good"), u"ok");
}

// Each breaks another UTF-8 rule: a longer form than needed, a surrogate (U+D800), a value past
// U+10FFFF, a sequence cut short by the "b" that follows, a continuation byte with no lead, and a
// lead byte with no continuation.
const BadUtf8Case kBadUtf8[] = {
    {"OverlongSlash", "\xC0\xAF"},
    {"SurrogateCodePoint", "\xED\xA0\x80"},
    {"AboveMaximum", "\xF4\x90\x80\x80"},
    {"Truncated", "\xE2\x82"},
    {"StrayContinuation", "\x80"},
    {"Latin1", "\xE9"},
};

INSTANTIATE_TEST_SUITE_P(Texts, BadUtf8Test, testing::ValuesIn(kBadUtf8),
                         [](const testing::TestParamInfo<BadUtf8Case>& info) { return info.param.label; });

// A text past the bound (a damaged or hostile file: the game's own stay far
// below it) is logged once as the file loads and cut at a character's
// start; the look-up gives the cut text without a report.
struct LongTextCase {
  const char* label;
  std::string text;
  std::string expected;  // the first bytes of the text as stored
};

void PrintTo(const LongTextCase& c, std::ostream* os) { *os << c.label; }

class LongTextTest : public LocaleManagerTest, public testing::WithParamInterface<LongTextCase> {};

TEST_P(LongTextTest, IsCutAtTheBoundAndLoggedOnce) {
  // The short entry comes after the long one, to show that reading goes on past the cut.
  ASSERT_TRUE(LoadEntries("<s><text>long</text><translate>" + GetParam().text +
                          "</translate></s><s><text>short</text><translate>ok</translate></s>"));
  const std::string& stored = mLocale.GetStrings().at("long");
  EXPECT_EQ(stored.size(), GetParam().expected.size());
  // Compared inside EXPECT_TRUE, so a mismatch does not print thousands of bytes; the sizes above
  // give the hint instead.
  EXPECT_TRUE(stored == GetParam().expected);
  // The bound is spelled out here, so this line has to change along with kMaxTextBytes.
  const std::string line = "strings.xml: the text of \"long\" is longer than 4096 bytes; cut there";
  const std::string& log = mLog.mDebugWindow->mText;
  const std::size_t at = log.find(line);
  EXPECT_NE(at, std::string::npos) << log.substr(0, 400);
  EXPECT_EQ(log.find(line, at + 1), std::string::npos) << "logged twice";
  EXPECT_EQ(mLocale.getStringByNameAsUtf16("long"), Orvik::AnsiToUtf16(GetParam().expected));
  EXPECT_EQ(mLocale.getStringByNameAsUtf16("short"), u"ok");
  EXPECT_EQ(mReports.Count(), 0u);
}

const std::size_t kBound = LocaleManager::kMaxTextBytes;

// With the bound at 4096, the accented character after 4095 letters would end at byte 4097, so
// 4095 bytes remain.
const LongTextCase kLongTexts[] = {
    {"SixteenMebibytes", std::string(16u << 20, 'x'), std::string(kBound, 'x')},
    {"OneByteOver", std::string(kBound + 1, 'y'), std::string(kBound, 'y')},
    // A two-byte character across the bound goes whole.
    {"CharacterAcrossTheBound", std::string(kBound - 1, 'a') + "\xC3\xA9" + "tail", std::string(kBound - 1, 'a')},
    {"FourByteCharacters", [] {
       std::string text;
       while (text.size() < 2 * kBound) text += "\xF0\x9F\x8D\x93";
       return text;
     }(),
     [] {
       // Adds characters while a whole one still fits: 1024 of four bytes fill the 4096 exactly,
       // half of the 8192 bytes in the input.
       std::string text;
       while (text.size() + 4 <= kBound) text += "\xF0\x9F\x8D\x93";
       return text;
     }()},
};

INSTANTIATE_TEST_SUITE_P(Texts, LongTextTest, testing::ValuesIn(kLongTexts),
                         [](const testing::TestParamInfo<LongTextCase>& info) { return info.param.label; });

TEST_F(LocaleManagerTest, TextAtTheBoundIsKeptWhole) {
  // 4094 letters and a two-byte character make exactly 4096 bytes: the bound is inclusive, and a
  // character may end on it.
  const std::string text = std::string(LocaleManager::kMaxTextBytes - 2, 'z') + "\xC3\xA9";
  ASSERT_TRUE(LoadEntries("<s><text>full</text><translate>" + text + "</translate></s>"));
  EXPECT_TRUE(mLocale.GetStrings().at("full") == text);
  EXPECT_FALSE(Logged("cut there"));
}

TEST_F(LocaleManagerTest, MalformedDocumentIsLoggedAndAddsNothing) {
  // The first entry is complete, but it must not be added either: a table that fails to parse
  // gives no texts at all.
  EXPECT_FALSE(LoadEntries("<s><text>a</text><translate>x</translate></s><s><text>b"));
  EXPECT_TRUE(Logged("strings.xml is not a well-formed document"));
  EXPECT_TRUE(mLocale.GetStrings().empty());
  EXPECT_EQ(mReports.Count(), 0u);
}

TEST_F(LocaleManagerTest, DocumentWithoutRootIsLoggedAndAddsNothing) {
  // Written directly, because LoadEntries would wrap the entries in the very element this case
  // lacks.
  mDir.Write("media/strings.xml", "<table><s><text>a</text><translate>x</translate></s></table>");
  EXPECT_FALSE(mLocale.Load("strings.xml"));
  EXPECT_TRUE(Logged("strings.xml has no \"root\" element"));
  EXPECT_TRUE(mLocale.GetStrings().empty());
}

TEST_F(LocaleManagerTest, MissingFileIsReported) {
  EXPECT_FALSE(mLocale.Load("strings.xml"));
  EXPECT_TRUE(mReports.Saw("File not load: strings.xml"));
}

}  // namespace
