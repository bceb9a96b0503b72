#pragma once
// A bound on a hang, not on time: a test that waits on another program (an
// X server, a window manager, the game in a process of its own) gives up
// after a length no healthy run comes near, even on a machine busy with
// other builds, and says what it waited for with the stacks of the threads
// of the program that did not answer. Nothing is asserted about how long a
// wait took.
#include <sys/types.h>

#include <chrono>
#include <string>

namespace TestSupport {

class Watchdog {
 public:
  // Well under ctest's bound for a group of cases, well over a scenario
  // that takes seconds on a loaded machine.
  static constexpr int kSeconds = 240;

  explicit Watchdog(std::string waitingFor, int seconds = kSeconds);

  // Milliseconds until it fires (for poll), 0 once it has.
  int MillisecondsLeft() const;
  bool Fired() const { return MillisecondsLeft() == 0; }
  const std::string& WaitingFor() const { return mWaitingFor; }

  // What a failure says: what was waited for and for how long, then the
  // threads' stacks of the process and of every process in its group.
  std::string Report(pid_t process) const;
  // The stacks alone (gdb, else the threads' names and where the kernel
  // has them waiting).
  static std::string Stacks(pid_t process);

 private:
  std::string mWaitingFor;
  int mSeconds;
  std::chrono::steady_clock::time_point mEnd;
};

}  // namespace TestSupport
