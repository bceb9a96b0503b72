#pragma once
// A bound on a hang, not on time: a test that waits on another program (an
// X server, a window manager, the game in a process of its own) looks now
// and then at whether anything it started is still moving (reading or
// writing, through files, pipes or the X connection, starting or ending).
// Only programs that have all stood still for many looks in a row are a
// hang, however busy the machine: a slow run still moves. The failure says
// what was waited for, with the stacks of the threads of the program that
// did not answer. Nothing is asserted about how long a wait took.
#include <sys/types.h>

#include <cstdint>
#include <string>

namespace TestSupport {

class Watchdog {
 public:
  // A wait returns after this long without news to let it look.
  static constexpr int kLookMilliseconds = 1000;
  // Far more than any healthy program stands still while a test waits on
  // it.
  static constexpr int kStillLooks = 120;

  explicit Watchdog(std::string waitingFor, int stillLooks = kStillLooks);

  // After a wait that brought no news: looks again, and tells whether
  // everything has now stood still for the number of looks it was given.
  bool StoodStill();
  const std::string& WaitingFor() const { return mWaitingFor; }

  // What a failure says: what was waited for and for how many looks, then
  // the threads' stacks of the process and of every process in its group.
  std::string Report(pid_t process) const;
  // The stacks alone (gdb, else the threads' names and where the kernel
  // has them waiting).
  static std::string Stacks(pid_t process);

 private:
  // A sum of what every process below this one has done so far: any
  // change is a sign of life.
  static uint64_t Motion();

  std::string mWaitingFor;
  int mStillLooks;
  int mStill = 0;
  uint64_t mMotion;
};

}  // namespace TestSupport
