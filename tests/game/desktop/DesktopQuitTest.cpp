// A test that waits on another program (an X server, a window manager, the
// game in a process of its own) does not wait for ever.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/CommandRun.h"

// A program that never ends is a failure that says what was waited for and
// where the program's threads were, not a test run that never ends.
TEST(AWatchdog, TurnsAHungProgramIntoAFailureWithItsStacks) {
  const TestSupport::CommandRun run = TestSupport::RunCommand("exec sleep 600", "a sleeper's end", 1);
  EXPECT_TRUE(run.hung);
  EXPECT_EQ(run.status, -1);
  EXPECT_NE(run.output.find("watchdog: a sleeper's end did not happen within 1 s"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("sleep 600"), std::string::npos) << "the stacks name the process:\n" << run.output;
  EXPECT_TRUE(run.output.find("Thread 1") != std::string::npos || run.output.find("waits in") != std::string::npos)
      << "no stacks:\n" << run.output;
}
