// What the X side does to the game does not end it unasked, and a test
// that waits on another program (an X server, a window manager, the game in
// a process of its own) does not wait for ever.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/Window.h"
#include "tests/support/CommandRun.h"
#include "tests/support/XServer.h"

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

namespace {

std::string Self() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

}  // namespace

// A title the server refuses (longer than any request it takes) is an X
// error in SDL's first requests, before the window exists: a line in the
// log, and the window is made all the same.
TEST(DISABLED_QuitScenario, AnOversizeTitle) {
  const std::string title(16u << 20, 'T');
  const std::unique_ptr<Orvik::Platform::Window> window = Orvik::Platform::Window::Create(title, 640, 480);
  EXPECT_NE(window, nullptr) << Orvik::Platform::Window::LastError();
}

TEST(OnABareDesktop, AWindowWithAnOversizeTitleDoesNotEndTheProcess) {
  TestSupport::XServer server(1280, 1024, false);
  ASSERT_TRUE(server.Ok()) << server.Error();
  const TestSupport::CommandRun run = TestSupport::RunCommand(
      "env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX DISPLAY=" + server.Name() + " SDL_VIDEODRIVER=x11 " + Self() +
      " --gtest_also_run_disabled_tests --gtest_filter=DISABLED_QuitScenario.AnOversizeTitle 2>&1");
  EXPECT_TRUE(run.status == 0 && run.output.find("[  PASSED  ] 1 test") != std::string::npos)
      << "status " << run.status << ":\n" << run.output;
}
