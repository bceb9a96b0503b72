#pragma once
// A bound on a hang, not on time: a test that waits on another program (an
// X server, a window manager, the game in a process of its own) looks now
// and then at whether what it waits on still gets on. A test program run
// as a command gives a sign of life of its own (LifeSign): the pictures its
// game presents and the looks of its own waits; only that counts once it
// gives one, so a game whose main loop stands still is a hang however much
// its other threads still read and write. A program that gives no such sign
// counts as moving while it or anything it started reads or writes
// (through files, pipes or the X connection), starts or ends; one that
// spins without doing so stands still. Only a wait that saw no such sign
// for many looks in a row is a hang, however busy the machine: a slow run
// still moves. The failure says what was waited for, with the stacks of the
// threads of the program that did not answer. Nothing is asserted about how
// long a wait took.
#include <sys/types.h>

#include <cstdint>
#include <string>

namespace TestSupport {

class LifeSign;

class Watchdog {
 public:
  // A wait looks once this long after its last look.
  static constexpr int kLookMilliseconds = 1000;
  // Far more than any healthy program stands still while a test waits on
  // it.
  static constexpr int kStillLooks = 120;

  // watched: the process waited on, it and what it starts (0: everything
  // this process started); sign: the one it gives, if it was handed one.
  explicit Watchdog(std::string waitingFor, int stillLooks = kStillLooks, pid_t watched = 0,
                    const LifeSign* sign = nullptr);
  ~Watchdog();
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  // A wait looks once every kLookMilliseconds, whatever news came
  // meanwhile (a program that hangs may still print): tells whether what
  // it waits on has now stood still for the number of looks it was given.
  // A look is a step of this program's own, a sign of life to whoever
  // waits on it.
  bool StoodStill();
  // For a wait that news may wake between looks: a descriptor to poll
  // beside the news, readable once a look is due (-1 if the system gave
  // none: then poll for kLookMilliseconds and look when nothing came).
  // The kernel paces the looks; the wait reads no clock.
  int LookTimer() const { return mTimer; }
  // Whether the timer has come round since the last call (and takes it).
  bool LookDue();
  const std::string& WaitingFor() const { return mWaitingFor; }

  // What a failure says: what was waited for and for how many looks, then
  // the threads' stacks of the process and of every process in its group.
  std::string Report(pid_t process) const;
  // The stacks alone (gdb, else the threads' names and where the kernel
  // has them waiting).
  static std::string Stacks(pid_t process);

 private:
  // The sign's count once the program gives one; else a sum of what the
  // watched processes have done so far. Any change is a sign of life.
  uint64_t Motion() const;

  std::string mWaitingFor;
  int mStillLooks;
  pid_t mWatched;
  const LifeSign* mSign;
  int mStill = 0;
  uint64_t mMotion;
  int mTimer = -1;
};

}  // namespace TestSupport
