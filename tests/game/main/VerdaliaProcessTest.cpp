#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <string>

#include "tests/support/TempDir.h"

namespace {

// Reads the game's log into `seen` until it holds `text` (true), or to its
// end, when the game has gone (false); an empty text reads to the end.
bool ReadLog(int log, const std::string& text, std::string& seen) {
  char buffer[4096];
  while (text.empty() || seen.find(text) == std::string::npos) {
    const ssize_t got = read(log, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    seen.append(buffer, static_cast<std::size_t>(got));
  }
  return true;
}

// Starts the real game headless, lets it run frames, then asks it to close
// the way a window manager does; it must end by itself with status 0. Its
// log tells each step: the test waits on it, not on the clock.
TEST(Verdalia, StartsHeadlessAndClosesCleanly) {
  const std::filesystem::path binary = VERDALIA_BINARY;
  // Its own lock and save folders, so that games of parallel tests never
  // meet in the single-instance lock or in each other's saves.
  TestSupport::TempDir folders;
  int log[2];
  ASSERT_EQ(pipe(log), 0);
  const pid_t pid = fork();
  ASSERT_NE(pid, -1);
  if (pid == 0) {
    close(log[0]);
    chdir(binary.parent_path().c_str());
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("VERDALIA_HEADLESS", "1", 1);
    setenv("XDG_RUNTIME_DIR", folders.Path().c_str(), 1);
    setenv("XDG_DATA_HOME", (folders.Path() / "data").c_str(), 1);
    // This checks how the game ends; the in-process game tests check leaks.
    // In a sanitizer build the system's libraries leave a few unnamed bytes
    // behind at exit that no suppression can match.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    setenv("VERDALIA_LOG", "1", 1);
    dup2(log[1], 2);
    close(log[1]);
    execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(log[1]);
  // SIGTERM closes the game only once SDL has taken it over, which is done
  // when the graphics device is made; the game's sound list is read once
  // its first frame is on the screen.
  std::string seen;
  const bool running = ReadLog(log[0], "audiolist1.audio,audiolist1", seen);
  if (running) {
    // SDL turns SIGTERM into a quit event, which closes the window.
    kill(pid, SIGTERM);
    ReadLog(log[0], "", seen);
  }
  close(log[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(running) << "the game ended before its first frame:\n" << seen;
  ASSERT_TRUE(WIFEXITED(status)) << seen;
  EXPECT_EQ(WEXITSTATUS(status), 0) << seen;
}

}  // namespace
