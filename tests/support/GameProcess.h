#pragma once
// The game's own program in a process (and a process group) of its own, as
// a player starts it: in a folder of the test's, with the environment, file
// size limit and file modes the test gives it. What it prints (its log,
// with VERDALIA_LOG=1) is read as it comes. A wait on it that meets the
// game standing still for the watchdog's looks gives up; the game is then
// killed with its stacks in the output; a game that a fault ends leaves its
// threads' stacks there too, read by gdb from its core.
//
//   GameProcess game({.folder = folder, .environment = {{"VERDALIA_LOG", "1"}}});
//   ASSERT_TRUE(game.WaitFor("the line it prints"));
//   kill(game.Pid(), SIGTERM);
//   const GameProcess::End end = game.Finish();
#include <sys/resource.h>
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace TestSupport {

class Watchdog;

class GameProcess {
 public:
  struct Options {
    // Its current folder (where it looks for media and writes a crash
    // record).
    std::filesystem::path folder;
    // Set over the test program's own environment.
    std::vector<std::pair<std::string, std::string>> environment;
    // RLIMIT_FSIZE in bytes, when given.
    std::optional<rlim_t> fileSizeLimit;
    // Root too obeys the files' modes (as their owner), without the
    // capabilities that override them.
    bool modesBind = false;
  };
  struct End {
    int status = -1;  // its exit status; -1 when a signal ended it or it hung
    int signal = 0;   // the signal that ended it
    bool hung = false;
  };

  explicit GameProcess(const Options& options);
  // Kills a game still running.
  ~GameProcess();
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  bool Started() const { return mPid > 0; }
  pid_t Pid() const { return mPid; }
  // Reads what it prints until text shows (true), or until its output ends
  // or the watchdog gives up (false). Given looks, it also gives up after
  // that many of the watchdog's looks (a caller that acts again between
  // them).
  bool WaitFor(const std::string& text, int looks = 0);
  // Its output has ended (the game with it, or nearly).
  bool OutputEnded() const { return mOut < 0; }
  // Reads to the end of its output and waits for the process's end.
  End Finish();
  // What it printed so far.
  const std::string& Output() const { return mOutput; }

 private:
  // One look: reads what came within the watchdog's look. kEnded when the
  // output has ended or the watchdog gave up.
  enum class Read { kSome, kNothing, kEnded };
  Read ReadMore(Watchdog& watchdog);
  void Kill();
  // The stacks of every thread from the core a crash left in the game's
  // folder, or why there are none.
  std::string StacksFromCore(pid_t pid, bool dumped) const;

  pid_t mPid = -1;
  int mOut = -1;
  bool mHung = false;
  std::string mOutput;
  std::filesystem::path mFolder;
};

}  // namespace TestSupport
