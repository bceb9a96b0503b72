/*
 * Pins down what a failed check does: it writes "Assert.txt", asks the user through the prompt,
 * notes itself in the log, and returns the answer or ends the process on Cancel. Most of the tests
 * work in a directory of their own, as the report file has a fixed relative name, and put a
 * recorder in the prompt's place that gives a chosen answer and counts how often it was asked.
 * That count tells a shown report from a swallowed repeat. The last tests cover the log itself:
 * the cut of long messages, the stamp on a line and the watch window.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log/LogManager.h"
#include "engine/log/ReportAssertion.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/ScopedCurrentDir.h"

namespace {

std::string ReadFile(const char* name) {
  // The name is relative, so the file is looked for in the current directory at the time of the
  // call. A file that is not there reads as an empty text.
  std::ifstream in(name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ReportAssertion, WritesTheFourSectionsToAssertTxt) {
  TestSupport::ScopedCurrentDir here;
  TestSupport::AssertionRecorder recorder;
  EXPECT_EQ(Orvik::ReportAssertion("Orvik.dll", "Source\\App\\Application", "mInputManager==NULL", 440),
            Orvik::kAssertOk);
  // The whole file is compared byte for byte, so the labels, their spelling and the two-space
  // indent are all part of the format.
  EXPECT_EQ(ReadFile("Assert.txt"),
            "DLL Name:\n  Orvik.dll\n\nDeSrciption:\n  mInputManager==NULL\n\nFile:\n  "
            "Source\\App\\Application\n\nLine:\n  440\n");
  ASSERT_EQ(recorder.Count(), 1u);
}

TEST(ReportAssertion, EmptyDescriptionKeepsAllLabelsAndNegativeLine) {
  TestSupport::ScopedCurrentDir here;
  TestSupport::AssertionRecorder recorder;
  // An empty description still leaves its indented line, and the line number is signed.
  Orvik::ReportAssertion("Game.exe", "Source\\Main", "", -3);
  EXPECT_EQ(ReadFile("Assert.txt"),
            "DLL Name:\n  Game.exe\n\nDeSrciption:\n  \n\nFile:\n  Source\\Main\n\nLine:\n  -3\n");
}

TEST(ReportAssertion, OnlyTheLastReportStays) {
  TestSupport::ScopedCurrentDir here;
  TestSupport::AssertionRecorder recorder;
  Orvik::ReportAssertion("Orvik.dll", "a", "first", 1);
  Orvik::ReportAssertion("Orvik.dll", "b", "second", 2);
  EXPECT_EQ(ReadFile("Assert.txt").find("first"), std::string::npos);
  EXPECT_EQ(recorder.Count(), 2u);
}

TEST(ReportAssertionDeathTest, CancelEndsTheProcessWithMinusOne) {
  // The threadsafe style starts the test program anew for the child instead of only forking it, so
  // threads already running here do no harm.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // An exit code keeps only its low eight bits, so -1 arrives as 255. The exit(0) is reached only
  // if the report returns, and then the expected code does not match.
  EXPECT_EXIT(
      {
        TestSupport::AssertionRecorder cancel(Orvik::kAssertCancel);
        Orvik::ReportAssertion("Orvik.dll", "x", "boom", 1);
        std::exit(0);
      },
      testing::ExitedWithCode(255), "");
}

// With the application's close to end it by, Cancel returns and the
// program ends as a quit ends it; on its way out nothing more is asked.
TEST(ReportAssertion, CancelWithAWindowAsksForTheCloseAndReturns) {
  TestSupport::ScopedCurrentDir here;
  // The callback captures nothing, so its counter has to be static. It is set to zero below
  // because a static keeps its value when the test is repeated in one process.
  static int closes;
  closes = 0;
  // Answering true says the close is under way, so the report may return. The death test below
  // answers false, and there the process ends.
  Orvik::SetAssertionPrompt(nullptr, nullptr, [] {
    ++closes;
    return true;
  });
  {
    TestSupport::AssertionRecorder cancel(Orvik::kAssertCancel);
    EXPECT_EQ(Orvik::ReportAssertion("Orvik.dll", "x", "boom", 1), Orvik::kAssertCancel);
    EXPECT_TRUE(Orvik::AssertionCancelled());
    // Verify still answers false for a failed condition after the cancel; only the question is
    // left out.
    EXPECT_FALSE(Orvik::Verify(false, "Orvik.dll", "y", "after", 2));
    EXPECT_EQ(cancel.Count(), 1u) << "nothing more is asked";
    EXPECT_EQ(closes, 1);
  }
  Orvik::SetAssertionPrompt(nullptr, nullptr);
  // The cancelled state must be gone by now, or reports of later tests in this process would go
  // unasked.
  EXPECT_FALSE(Orvik::AssertionCancelled()) << "a new run has cancelled nothing";
}

// No window yet (the close cannot be had): nothing to save, the process
// ends at once.
TEST(ReportAssertionDeathTest, CancelBeforeTheWindowEndsTheProcessWithMinusOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        Orvik::SetAssertionPrompt(nullptr, nullptr, [] { return false; });
        TestSupport::AssertionRecorder cancel(Orvik::kAssertCancel);
        Orvik::ReportAssertion("Orvik.dll", "x", "boom", 1);
        std::exit(0);
      },
      testing::ExitedWithCode(255), "");
}

TEST(ReportAssertion, VerifyPassesTrueConditionsSilently) {
  TestSupport::AssertionRecorder recorder;
  // Verify hands its condition back, so a caller can branch on it; of these two calls only the
  // false one reaches the recorder.
  EXPECT_TRUE(Orvik::Verify(true, "Orvik.dll", "f", "never", 1));
  EXPECT_FALSE(Orvik::Verify(false, "Orvik.dll", "f", "always", 2));
  EXPECT_EQ(recorder.Count(), 1u);
}

// A report as a check site makes it.
struct Site {
  const char* module;
  const char* file;
  const char* description;
  int line;
};

struct RepeatCase {
  const char* label;
  std::vector<Site> reports;
  // How many of the 50 rounds' reports reach the recorder.
  std::size_t shown;
};

class ReportRepeats : public testing::TestWithParam<RepeatCase> {};

// Each report comes 50 times, as from a check that fails every frame.
TEST_P(ReportRepeats, EachTextAndPlaceIsShownOnceARun) {
  TestSupport::ScopedCurrentDir here;
  TestSupport::AssertionRecorder recorder;
  // The frames are the outer loop, so with two sites their reports alternate. A repeat must be
  // known even when another report came between, unlike the log's repeats, which have to follow
  // each other directly. "OtherLine" makes 100 calls and shows 2.
  for (int frame = 0; frame < 50; ++frame)
    for (const Site& site : GetParam().reports)
      EXPECT_EQ(Orvik::ReportAssertion(site.module, site.file, site.description, site.line), Orvik::kAssertOk);
  EXPECT_EQ(recorder.Count(), GetParam().shown);
}

// Module, file, text and line together tell reports apart. The "Other" cases each change one of
// the four and expect a second showing.
INSTANTIATE_TEST_SUITE_P(
    Sites, ReportRepeats,
    testing::Values(RepeatCase{"Same", {{"Orvik.dll", "f", "d", 1}}, 1},
                    RepeatCase{"OtherLine", {{"Orvik.dll", "f", "d", 1}, {"Orvik.dll", "f", "d", 2}}, 2},
                    RepeatCase{"OtherText", {{"Orvik.dll", "f", "index=1", 1}, {"Orvik.dll", "f", "index=2", 1}}, 2},
                    RepeatCase{"OtherFile", {{"Orvik.dll", "f", "d", 1}, {"Orvik.dll", "g", "d", 1}}, 2},
                    RepeatCase{"OtherModule", {{"Orvik.dll", "f", "d", 1}, {"Game.exe", "f", "d", 1}}, 2},
                    // The parts stay apart: file "ab" with "c" is not file "a" with "bc".
                    RepeatCase{"NoRunTogether", {{"Orvik.dll", "ab", "c", 1}, {"Orvik.dll", "a", "bc", 1}}, 2}),
    [](const testing::TestParamInfo<RepeatCase>& info) { return std::string(info.param.label); });

TEST(ReportRepeat, IsCountedInTheLogAtEachDoubling) {
  TestSupport::ScopedCurrentDir here;
  TestSupport::AssertionRecorder recorder;
  // The reports are not told of this log; they write to the one that is alive, so it has to be
  // built and given a reader before them.
  Orvik::LogManager log;
  log.OpenDebugWindow();
  // Of 20 equal reports the first is logged in full, and the 2nd, 4th, 8th and 16th give a count.
  // The next would come at the 32nd, so the log grows slowly however often a check fails.
  for (int i = 0; i < 20; ++i) Orvik::ReportAssertion("Orvik.dll", "Source\\Map", "Wrong map item index!", 1546);
  const std::string& text = log.mDebugWindow->mText;
  EXPECT_NE(text.find("Assertion failed: Wrong map item index! (Source\\Map, line 1546)"), std::string::npos) << text;
  for (const char* count : {"2", "4", "8", "16"})
    EXPECT_NE(text.find(std::string("again, ") + count + " times now: Wrong map item index!"), std::string::npos)
        << count << "\n" << text;
  EXPECT_EQ(text.find("again, 3 times"), std::string::npos) << text;
  EXPECT_EQ(recorder.Count(), 1u);
}

// A repeat answers at once: it writes no "Assert.txt" over a later report.
TEST(ReportRepeat, LeavesTheLastShownReportInAssertTxt) {
  TestSupport::ScopedCurrentDir here;
  TestSupport::AssertionRecorder recorder;
  Orvik::ReportAssertion("Orvik.dll", "a", "first", 1);
  Orvik::ReportAssertion("Orvik.dll", "b", "second", 2);
  Orvik::ReportAssertion("Orvik.dll", "a", "first", 1);
  EXPECT_NE(ReadFile("Assert.txt").find("second"), std::string::npos);
  EXPECT_EQ(recorder.Count(), 2u);
}

// Texts that differ every time (an index read from a damaged file): each is
// shown until a thousand are remembered, then only a place not yet shown.
TEST(ReportRepeat, EndlessNewTextsFromOnePlaceStopBeingShown) {
  TestSupport::ScopedCurrentDir here;
  TestSupport::AssertionRecorder recorder;
  // One place with 5000 different texts, so knowing the text again never helps here.
  for (int i = 0; i < 5000; ++i)
    Orvik::ReportAssertion("Orvik.dll", "Source\\Array", "index=" + std::to_string(i), 10);
  const std::size_t shown = recorder.Count();
  EXPECT_GE(shown, 1000u);
  EXPECT_LE(shown, 1024u);
  // By now the memory is full. A new text from a place already shown is dropped, the same text
  // from a new place is shown once, and after that this second place is quiet too.
  Orvik::ReportAssertion("Orvik.dll", "Source\\Array", "index=-1", 10);
  EXPECT_EQ(recorder.Count(), shown);
  Orvik::ReportAssertion("Orvik.dll", "Source\\Map", "index=-1", 20);
  EXPECT_EQ(recorder.Count(), shown + 1);
  Orvik::ReportAssertion("Orvik.dll", "Source\\Map", "index=-2", 20);
  EXPECT_EQ(recorder.Count(), shown + 1);
}

// Whoever answers from now on has not seen the reports shown before.
TEST(ReportRepeat, ANewAnswererIsShownEachReportAgain) {
  TestSupport::ScopedCurrentDir here;
  {
    TestSupport::AssertionRecorder first;
    Orvik::ReportAssertion("Orvik.dll", "a", "first", 1);
    EXPECT_EQ(first.Count(), 1u);
  }
  // The same report again, word for word: it counts here because a new recorder starts with
  // nothing remembered.
  TestSupport::AssertionRecorder second;
  Orvik::ReportAssertion("Orvik.dll", "a", "first", 1);
  EXPECT_EQ(second.Count(), 1u);
}

TEST(LogManager, LongMessagesAreCutAndNothingIsWrittenWithoutAStream) {
  Orvik::LogManager log;
  const std::string huge(10000, 'x');
  log.Log("%s", huge.c_str());  // no stream, no window: no effect, no overrun

  log.OpenDebugWindow();
  log.Log("%s", huge.c_str());
  ASSERT_EQ(log.mDebugWindow->mLines, 1);
  // The buffer holds one character less than its size because of the closing zero, and the window
  // adds a line break: hence the -1 and the +1.
  EXPECT_EQ(log.mDebugWindow->mText.size(), Orvik::LogManager::kMessageBufferSize - 1 + 1);
}

TEST(LogManager, LogLineHasTheTimeStampShape) {
  std::ostringstream out;
  Orvik::WriteLogLine(out, "hello");
  const std::string line = out.str();
  // Eight characters of time, two for ": ", five for "hello" and one for the line break make 16.
  ASSERT_EQ(line.size(), 16u);
  EXPECT_EQ(line[2], ':');
  EXPECT_EQ(line[5], ':');
  EXPECT_EQ(line.substr(8), ": hello\n");
}

TEST(LogManager, WatchWindowListsValuesInKeyOrder) {
  Orvik::WatchWindow watch;
  watch.SetValue("fdf", "true");
  watch.SetValue("abc", "1");
  // Setting a key again replaces its value in place, and "abc" is listed first although it was set
  // second.
  watch.SetValue("fdf", "false");
  EXPECT_EQ(watch.GetText(), "abc = 1\nfdf = false\n");
}

}  // namespace
