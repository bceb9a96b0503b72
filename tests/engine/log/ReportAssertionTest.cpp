#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/log/LogManager.h"
#include "engine/log/ReportAssertion.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/ScopedCurrentDir.h"

namespace {

std::string ReadFile(const char* name) {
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
  EXPECT_EQ(ReadFile("Assert.txt"),
            "DLL Name:\n  Orvik.dll\n\nDeSrciption:\n  mInputManager==NULL\n\nFile:\n  "
            "Source\\App\\Application\n\nLine:\n  440\n");
  ASSERT_EQ(recorder.Count(), 1u);
}

TEST(ReportAssertion, EmptyDescriptionKeepsAllLabelsAndNegativeLine) {
  TestSupport::ScopedCurrentDir here;
  TestSupport::AssertionRecorder recorder;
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
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        TestSupport::AssertionRecorder cancel(Orvik::kAssertCancel);
        Orvik::ReportAssertion("Orvik.dll", "x", "boom", 1);
        std::exit(0);
      },
      testing::ExitedWithCode(255), "");
}

TEST(ReportAssertion, VerifyPassesTrueConditionsSilently) {
  TestSupport::AssertionRecorder recorder;
  EXPECT_TRUE(Orvik::Verify(true, "Orvik.dll", "f", "never", 1));
  EXPECT_FALSE(Orvik::Verify(false, "Orvik.dll", "f", "always", 2));
  EXPECT_EQ(recorder.Count(), 1u);
}

TEST(LogManager, LongMessagesAreCutAndNothingIsWrittenWithoutAStream) {
  Orvik::LogManager log;
  const std::string huge(10000, 'x');
  log.Log("%s", huge.c_str());  // no stream, no window: no effect, no overrun

  log.OpenDebugWindow();
  log.Log("%s", huge.c_str());
  ASSERT_EQ(log.mDebugWindow->mLines, 1);
  EXPECT_EQ(log.mDebugWindow->mText.size(), Orvik::LogManager::kMessageBufferSize - 1 + 1);
}

TEST(LogManager, LogLineHasTheTimeStampShape) {
  std::ostringstream out;
  Orvik::WriteLogLine(out, "hello");
  const std::string line = out.str();
  ASSERT_EQ(line.size(), 16u);
  EXPECT_EQ(line[2], ':');
  EXPECT_EQ(line[5], ':');
  EXPECT_EQ(line.substr(8), ": hello\n");
}

TEST(LogManager, WatchWindowListsValuesInKeyOrder) {
  Orvik::WatchWindow watch;
  watch.SetValue("fdf", "true");
  watch.SetValue("abc", "1");
  watch.SetValue("fdf", "false");
  EXPECT_EQ(watch.GetText(), "abc = 1\nfdf = false\n");
}

}  // namespace
