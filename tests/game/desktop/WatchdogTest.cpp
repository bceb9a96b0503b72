// The watchdog that bounds every wait of the desktop tests on a program
// of their own: a look never fails because a process ended meanwhile, and
// a game whose main loop stands still is a hang however busy its other
// threads are, while a game that is only slow is none. Counted in the
// watchdog's looks, never in time.
//
// The programs waited on are this program again, running one DISABLED_
// case below in a process of its own; they pace themselves by the looks
// of the watchdog that waits on them.
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/RenderSystem.h"
#include "tests/support/CommandRun.h"
#include "tests/support/LifeSign.h"
#include "tests/support/RecordingDevice.h"
#include "tests/support/TempDir.h"
#include "tests/support/Watchdog.h"

namespace {

// What the waiting side allows a program to stand still, in looks.
constexpr int kStillLooks = 4;
// The busy thread's bound, for a watchdog that never calls its program a
// hang: the scenario then ends on its own instead of never.
constexpr int kMostLines = 12000;
constexpr int kMostLooks = 10 * kStillLooks;

// ---- in the scenario's process ----

// Waits until the waiting side has looked this many more times.
void WaitForLooks(uint64_t looks) {
  const uint64_t until = TestSupport::LifeSign::LooksSeen() + looks;
  while (TestSupport::LifeSign::LooksSeen() < until) usleep(10000);
}

// The game's presents, without a window.
std::unique_ptr<Orvik::RenderSystem> MakeRender() {
  return std::make_unique<Orvik::RenderSystem>(std::make_unique<TestSupport::RecordingDevice>(), nullptr, 1024u, 768u,
                                               true);
}

// Where the main thread stands still; the stacks must name it.
__attribute__((noinline)) void TheMainLoopStandsStillHere(std::thread& busy) {
  busy.join();
  asm volatile("");
}

}  // namespace

// A main loop that presents at every look, then stands still while another
// thread goes on writing (as a render thread presents, a log writes or
// music streams).
TEST(DISABLED_WatchdogScenario, TheMainLoopStandsStillWhileAThreadWrites) {
  ASSERT_TRUE(TestSupport::LifeSign::Claimed()) << "run only by the case below";
  std::unique_ptr<Orvik::RenderSystem> render = MakeRender();
  for (int frame = 0; frame < kStillLooks; ++frame) {
    render->Present();
    WaitForLooks(1);
  }
  std::thread busy([] {
    for (int line = 0; line < kMostLines && TestSupport::LifeSign::LooksSeen() < kMostLooks; ++line) {
      std::printf("still writing, line %d\n", line);
      std::fflush(stdout);
      usleep(5000);
    }
  });
  TheMainLoopStandsStillHere(busy);
}

// A main loop that presents only every other look but keeps on doing so,
// and does nothing else.
TEST(DISABLED_WatchdogScenario, ASlowMainLoop) {
  ASSERT_TRUE(TestSupport::LifeSign::Claimed()) << "run only by the case below";
  std::unique_ptr<Orvik::RenderSystem> render = MakeRender();
  for (int frame = 0; frame < 3 * kStillLooks; ++frame) {
    render->Present();
    WaitForLooks(kStillLooks - 2);
  }
}

namespace {

// ---- in the test's process ----

TestSupport::CommandRun RunScenario(const std::string& name) {
  const TestSupport::TempDir folder;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  return TestSupport::RunCommand("exec env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX TMPDIR=" +
                                     folder.Path().string() + " " + self +
                                     " --gtest_also_run_disabled_tests --gtest_filter=DISABLED_WatchdogScenario." +
                                     name + " 2>&1",
                                 name, kStillLooks);
}

TEST(AWatchdog, CallsAMainLoopThatStandsStillAHangWhileItsOtherThreadsWrite) {
  const TestSupport::CommandRun run = RunScenario("TheMainLoopStandsStillWhileAThreadWrites");
  EXPECT_TRUE(run.hung) << "status " << run.status << ":\n" << run.output;
  EXPECT_NE(run.output.find("watchdog: TheMainLoopStandsStillWhileAThreadWrites did not happen"), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("TheMainLoopStandsStillHere"), std::string::npos) << "no stacks:\n" << run.output;
}

TEST(AWatchdog, CallsASlowMainLoopNoHang) {
  const TestSupport::CommandRun run = RunScenario("ASlowMainLoop");
  EXPECT_FALSE(run.hung) << run.output;
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("[  PASSED  ] 1 test"), std::string::npos) << run.output;
}

// A look reads /proc files of processes that may end between its open and
// its read (the read then fails with ESRCH); looks while processes below
// this one start and end all the time.
TEST(AWatchdog, NeverFailsALookBecauseAProcessEndedMeanwhile) {
  constexpr int kLooks = 2000;
  std::atomic<bool> done{false};
  std::atomic<int> ended{0};
  std::vector<std::thread> starters;
  for (int i = 0; i < 4; ++i) {
    starters.emplace_back([&] {
      while (!done.load()) {
        // Cheap to start whatever this program's size: it borrows the
        // memory and ends at once.
        const pid_t pid = vfork();
        if (pid == 0) _exit(0);
        if (pid > 0 && waitpid(pid, nullptr, 0) == pid) ++ended;
      }
    });
  }
  std::string failure;
  try {
    TestSupport::Watchdog watchdog("nothing", kLooks + 1);
    for (int look = 0; look < kLooks; ++look) EXPECT_FALSE(watchdog.StoodStill());
  } catch (const std::exception& error) {
    failure = error.what();
  }
  done = true;
  for (std::thread& starter : starters) starter.join();
  EXPECT_EQ(failure, "");
  EXPECT_GT(ended.load(), 0);
}

// The same failed read every time: a process below this one whose files
// root may open but not read without the power to trace it (it made itself
// not dumpable). A look counts it as gone.
TEST(AWatchdog, LooksPastAProcessWhoseFilesCannotBeRead) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    const char c = 'x';
    if (write(ready[1], &c, 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  char c = 0;
  EXPECT_EQ(read(ready[0], &c, 1), 1);
  close(ready[0]);
  close(ready[1]);
  // This thread without the power to trace others, as an ordinary user.
  __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct sets[2] = {};
  ASSERT_EQ(syscall(SYS_capget, &header, sets), 0);
  const uint32_t before = sets[0].effective;
  sets[0].effective &= ~(1u << CAP_SYS_PTRACE);
  ASSERT_EQ(syscall(SYS_capset, &header, sets), 0);
  std::string failure;
  try {
    TestSupport::Watchdog watchdog("nothing", 3, child);
    for (int look = 0; look < 3; ++look) watchdog.StoodStill();
  } catch (const std::exception& error) {
    failure = error.what();
  }
  sets[0].effective = before;
  EXPECT_EQ(syscall(SYS_capset, &header, sets), 0);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_EQ(failure, "");
}

}  // namespace
