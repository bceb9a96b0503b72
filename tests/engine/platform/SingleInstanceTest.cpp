#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/platform/SingleInstance.h"
#include "tests/support/TempDir.h"

namespace {

// Waits for a child for at most `seconds`; -1 when it is still running
// (then it is killed).
int WaitExit(pid_t pid, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(SingleInstance, ASecondGameExitsWithZeroAndAsksTheFirstToComeForward) {
  TestSupport::TempDir runtime;
  setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
  ASSERT_TRUE(Orvik::Platform::SingleInstance::Acquire("verdalia"));
  EXPECT_FALSE(Orvik::Platform::SingleInstance::TakeRaiseRequest());

  const std::filesystem::path binary = VERDALIA_BINARY;
  const pid_t pid = fork();
  ASSERT_NE(pid, -1);
  if (pid == 0) {
    chdir(binary.parent_path().c_str());
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  EXPECT_EQ(WaitExit(pid, 20), 0);
  EXPECT_TRUE(Orvik::Platform::SingleInstance::TakeRaiseRequest());
  EXPECT_FALSE(Orvik::Platform::SingleInstance::TakeRaiseRequest());

  // Once the first lets go, the lock can be taken again by another holder.
  Orvik::Platform::SingleInstance::Release();
  EXPECT_TRUE(Orvik::Platform::SingleInstance::Acquire("verdalia"));
  Orvik::Platform::SingleInstance::Release();
  unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
