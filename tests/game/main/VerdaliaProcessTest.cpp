#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <string>

#include "tests/support/BoxNotes.h"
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

// In the forked child: the game headless, with its own lock and save
// folders, so that games of parallel tests never meet in the single-instance
// lock or in each other's saves.
void SetHeadlessGameEnvironment(const std::filesystem::path& folders) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("VERDALIA_HEADLESS", "1", 1);
  setenv("XDG_RUNTIME_DIR", folders.c_str(), 1);
  setenv("XDG_DATA_HOME", (folders / "data").c_str(), 1);
  // This checks how the game ends; the in-process game tests check leaks.
  // In a sanitizer build the system's libraries leave a few unnamed bytes
  // behind at exit that no suppression can match.
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
}

// Starts the real game headless, lets it run frames, then asks it to close
// the way a window manager does; it must end by itself with status 0. Its
// log tells each step: the test waits on it, not on the clock.
TEST(Verdalia, StartsHeadlessAndClosesCleanly) {
  const std::filesystem::path binary = VERDALIA_BINARY;
  TestSupport::TempDir folders;
  int log[2];
  ASSERT_EQ(pipe(log), 0);
  const pid_t pid = fork();
  ASSERT_NE(pid, -1);
  if (pid == 0) {
    close(log[0]);
    chdir(binary.parent_path().c_str());
    SetHeadlessGameEnvironment(folders.Path());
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

// A strings file short of texts: the report of the first missing one is up
// (a stand-in box that waits for an answer) while the screens load, and
// SIGTERM still ends the game, at once and with status 0.
TEST(Verdalia, EndsOnSigtermWhileAReportWaitsForItsAnswer) {
  const std::filesystem::path binary = VERDALIA_BINARY;
  TestSupport::TempDir folders;
  const std::filesystem::path media = folders.Path() / "media";
  std::filesystem::create_directory(media);
  for (const auto& entry : std::filesystem::directory_iterator(MEDIA_DIR))
    if (entry.path().filename() != "strings.xml") std::filesystem::create_symlink(entry.path(), media / entry.path().filename());
  std::filesystem::copy_file(std::filesystem::path(FIXTURES_DIR) / "damaged" / "strings_without_menu.xml",
                             media / "strings.xml");
  TestSupport::BoxNotes notes(folders.Path() / "notes");
  ASSERT_TRUE(notes.Ok());
  const pid_t pid = fork();
  ASSERT_NE(pid, -1);
  if (pid == 0) {
    chdir(folders.Path().c_str());
    SetHeadlessGameEnvironment(folders.Path());
    setenv("VERDALIA_REPORT_BOX", (std::string(FIXTURES_DIR) + "/report_box/fake_box.sh").c_str(), 1);
    setenv("REPORT_BOX_NOTES", notes.Path().c_str(), 1);
    setenv("REPORT_BOX_ANSWER", "wait", 1);
    execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // A game that never puts its report up fails at the suite's timeout.
  ASSERT_TRUE(notes.WaitForBox());
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the game ended on its own";
  kill(pid, SIGTERM);
  // The box waits for ever: only the game's own answer to SIGTERM ends it.
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(notes.Count(), 1) << "a box on the way out:\n" << notes.Text();
}

}  // namespace
