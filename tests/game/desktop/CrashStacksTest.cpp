// A program a test runs that ends by a fault prints the stacks of all its
// threads, by name, into the output the test keeps: one CI log is then
// enough to find where a rare crash of a scenario happened. With the
// game's own crash handler installed (as the scenarios that end the game
// do) and without it; and the game's own program, from the core it leaves.
#include <gtest/gtest.h>
#include <signal.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "engine/platform/CrashHandler.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/CommandRun.h"
#include "tests/support/GameProcess.h"
#include "tests/support/ScopedCurrentDir.h"
#include "tests/support/TempDir.h"

namespace {

// ---- in the scenario's process ----

volatile int* gNowhere = nullptr;
std::mutex gMutex;
std::condition_variable gParked;
bool gWaiting = false;

// Where the other thread waits; the stacks must name it.
__attribute__((noinline)) void AnotherThreadWaitsHere() {
  std::unique_lock<std::mutex> lock(gMutex);
  gWaiting = true;
  gParked.notify_all();
  gParked.wait(lock, [] { return false; });
}

// Where the fault happens; the stacks must name it too.
__attribute__((noinline)) void TheFaultHappensHere() {
  *gNowhere = 1;
  asm volatile("");
}

}  // namespace

// VERDALIA_CRASH_HANDLER=1 installs the game's crash handler first, its
// record going into the current folder.
TEST(DISABLED_CrashScenario, AThreadFaultsWhileAnotherWaits) {
  const char* handler = std::getenv("VERDALIA_CRASH_HANDLER");
  if (handler && *handler == '1') Orvik::Platform::CrashHandler::Install("crash.txt");
  std::thread other(AnotherThreadWaitsHere);
  {
    std::unique_lock<std::mutex> lock(gMutex);
    gParked.wait(lock, [] { return gWaiting; });
  }
  TheFaultHappensHere();
  other.join();
}

namespace {

// ---- in the test's process ----

class ACrash : public testing::TestWithParam<bool> {};

TEST_P(ACrash, PrintsTheStacksOfEveryThreadByName) {
#ifdef __SANITIZE_ADDRESS__
  // The address sanitizer takes the fault first and reports the faulting
  // thread's stack itself.
  GTEST_SKIP() << "the sanitizer's own report shows a fault";
#endif
  const TestSupport::TempDir folder;
  TestSupport::ScopedCurrentDir here;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const TestSupport::CommandRun run = TestSupport::RunCommand(
      "exec env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX TMPDIR=" + folder.Path().string() +
      " VERDALIA_CRASH_HANDLER=" + (GetParam() ? "1 " : "0 ") + self +
      " --gtest_also_run_disabled_tests --gtest_filter=DISABLED_CrashScenario.AThreadFaultsWhileAnotherWaits 2>&1");
  EXPECT_FALSE(run.hung) << run.output;
  EXPECT_EQ(run.signal, SIGSEGV) << "status " << run.status << ":\n" << run.output;
  EXPECT_NE(run.output.find("--- signal 11: the stacks of every thread of process"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("TheFaultHappensHere"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("AnotherThreadWaitsHere"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("--- the end of the stacks"), std::string::npos) << run.output;
  if (GetParam()) {
    EXPECT_NE(run.output.find("ExceptionAddress: 0x0"), std::string::npos) << "the game's lines first:\n" << run.output;
  }
}

INSTANTIATE_TEST_SUITE_P(Crashes, ACrash, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
  return std::string(info.param ? "UnderTheGamesCrashHandler" : "WithoutIt");
});

// The game's own program, as the desktop tests run it, ended by a fault at
// its menu: its threads' stacks follow its output, from its core.
TEST(TheGamesOwnProgram, EndedByAFaultLeavesTheStacksOfItsThreads) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the sanitizer's own report shows a fault, and it leaves no core";
#endif
  // Only where the system leaves a core beside the program that made it.
  std::string pattern;
  if (FILE* file = std::fopen("/proc/sys/kernel/core_pattern", "r")) {
    char line[256] = {};
    if (std::fgets(line, sizeof line, file)) pattern = line;
    std::fclose(file);
  }
  if (pattern.rfind("core", 0) != 0 || pattern.find('/') != std::string::npos)
    GTEST_SKIP() << "the system keeps cores elsewhere: " << pattern;
  const TestSupport::TempDir folder;
  std::filesystem::create_directory_symlink(MEDIA_DIR, folder.Path() / "media");
  TestSupport::GameProcess::Options options;
  options.folder = folder.Path();
  options.environment = {{"SDL_VIDEODRIVER", "offscreen"},
                         {"SDL_AUDIODRIVER", "dummy"},
                         {"VERDALIA_HEADLESS", "1"},
                         {"VERDALIA_LOG", "1"},
                         {"XDG_RUNTIME_DIR", folder.Path().string()},
                         {"XDG_DATA_HOME", (folder.Path() / "data").string()},
                         {"HOME", folder.Path().string()}};
  TestSupport::GameProcess game(options);
  ASSERT_TRUE(game.Started());
  // Its screens loaded: the menu.
  const bool atMenu = game.WaitFor("SetCurrent 2");
  if (atMenu) kill(game.Pid(), SIGSEGV);
  const TestSupport::GameProcess::End end = game.Finish();
  ASSERT_TRUE(atMenu) << game.Output();
  EXPECT_EQ(end.signal, SIGSEGV) << game.Output();
  const std::string& output = game.Output();
  EXPECT_NE(output.find("--- the game's threads at its end, from its core:"), std::string::npos) << output;
  // gdb names every thread and the game's own functions on the main one.
  EXPECT_NE(output.find("Thread 2 "), std::string::npos) << output;
  EXPECT_NE(output.find(" main ("), std::string::npos) << output;
  // The core, large, does not stay behind.
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
    EXPECT_NE(entry.path().filename().string().rfind("core", 0), 0u) << entry.path();
}

}  // namespace
