/*
 * Checks how the log folds a line that is logged several times in a row: the first is written, the
 * repeats are only counted, and the count is written when a different line arrives or the log is
 * destroyed. The table of cases reads the debug window's text while the log is alive. The closing
 * case reads the log file back instead, because the last count is written only as the log goes.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log/LogManager.h"
#include "tests/support/TempDir.h"

namespace {

struct RepeatCase {
  const char* label;
  std::vector<std::string> logged;
  std::string written;
};

class LogRepeats : public testing::TestWithParam<RepeatCase> {};

// The lines as the debug window lists them.
TEST_P(LogRepeats, ALineRepeatedInARowIsWrittenOnceWithItsCount) {
  Orvik::LogManager log;
  log.OpenDebugWindow();
  // The line goes in as an argument of "%s", so a percent sign in it would not be taken for a
  // format.
  for (const std::string& line : GetParam().logged) log.Log("%s", line.c_str());
  EXPECT_EQ(log.mDebugWindow->mText, GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, LogRepeats,
    testing::Values(
        RepeatCase{"Distinct", {"a", "b", "c"}, "a\nb\nc\n"},
        RepeatCase{"RunEndedByAnother", {"a", "a", "a", "b"}, "a\nmessage repeated 2 times: [a]\nb\n"},
        RepeatCase{"OneRepeat", {"a", "a", "b"}, "a\nmessage repeated 1 time: [a]\nb\n"},
        RepeatCase{"NotInARow", {"a", "b", "a", "b"}, "a\nb\na\nb\n"},
        RepeatCase{"TwoRuns",
                   {"EntityBuilding:: x", "EntityBuilding:: x", "y", "y", "y", "EntityBuilding:: x"},
                   "EntityBuilding:: x\nmessage repeated 1 time: [EntityBuilding:: x]\ny\n"
                   "message repeated 2 times: [y]\nEntityBuilding:: x\n"},
        // Still counting when nothing else comes: the count waits for the
        // next line or the log's end.
        RepeatCase{"RunStillGoing", {"a", "b", "b", "b"}, "a\nb\n"}),
    [](const testing::TestParamInfo<RepeatCase>& info) { return std::string(info.param.label); });

TEST(LogRepeatsAtTheEnd, TheLastRunsCountIsWrittenWhenTheLogCloses) {
  TestSupport::TempDir dir;
  const auto path = dir.Path() / "log.log";
  {
    // The inner block destroys the log before the file is read; that is what writes the pending
    // count.
    Orvik::LogManager log;
    ASSERT_TRUE(log.OpenStream("log.log", path.string()));
    // The first of the 4707 calls writes the line, which leaves 4706 to be counted.
    for (int i = 0; i < 4707; ++i) log.Log("EntityBuilding:: %s", "no free cell");
  }
  std::ifstream in(path);
  std::vector<std::string> lines;
  // Cuts off the time stamp. Its own colons are followed by digits, so the first ": " is the one
  // that ends it, ahead of the one inside "EntityBuilding:: ".
  for (std::string line; std::getline(in, line);) lines.push_back(line.substr(line.find(": ") + 2));
  EXPECT_EQ(lines, (std::vector<std::string>{"EntityBuilding:: no free cell",
                                             "message repeated 4706 times: [EntityBuilding:: no free cell]"}));
}

// A line nobody read does not start a run: the first line once a reader is
// there is written.
TEST(LogRepeatsAtTheEnd, ALineReadByNobodyIsNoRepeat) {
  Orvik::LogManager log;
  log.Log("same");
  log.OpenDebugWindow();
  log.Log("same");
  EXPECT_EQ(log.mDebugWindow->mText, "same\n");
}

}  // namespace
