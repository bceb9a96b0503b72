// The watchdog that bounds every wait of the desktop tests on a program
// of their own: a look never fails because a process ended meanwhile.
// Counted in the watchdog's looks, never in time.
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/Watchdog.h"

namespace {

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
    TestSupport::Watchdog watchdog("nothing", 3);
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
