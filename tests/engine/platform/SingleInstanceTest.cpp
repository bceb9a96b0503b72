#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "engine/platform/SingleInstance.h"
#include "tests/support/TempDir.h"

namespace {

// The child's exit status, or 128 + the signal that ended it. A second
// game that never ends fails at the suite's timeout. Its call to come
// forward may interrupt the wait.
int WaitExit(pid_t pid) {
  int status = 0;
  pid_t done = 0;
  while ((done = waitpid(pid, &status, 0)) == -1 && errno == EINTR) {
  }
  if (done != pid) return -1;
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
  EXPECT_EQ(WaitExit(pid), 0);
  EXPECT_TRUE(Orvik::Platform::SingleInstance::TakeRaiseRequest());
  EXPECT_FALSE(Orvik::Platform::SingleInstance::TakeRaiseRequest());

  // Once the first lets go, the lock can be taken again by another holder.
  Orvik::Platform::SingleInstance::Release();
  EXPECT_TRUE(Orvik::Platform::SingleInstance::Acquire("verdalia"));
  Orvik::Platform::SingleInstance::Release();
  unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
