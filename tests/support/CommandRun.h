#pragma once
// Runs a shell command (the tools the build runs, the game in a process of
// its own) and keeps what it printed on stdout and stderr together with its
// exit status. A test program it runs gives a sign of life of its own (the
// pictures its game presents, its own waits' looks) and prints the stacks
// of its threads should it crash (CrashStacks); any other command counts as
// moving while it reads or writes. A command that stands still without
// ending until the watchdog gives up is a hang, whatever it still prints:
// its stacks go into the output, it is killed, and its status is -1.
#include <string>

#include "tests/support/Watchdog.h"

namespace TestSupport {

struct CommandRun {
  int status = -1;  // -1 when it could not start, did not exit, or hung
  int signal = 0;    // the signal that ended it, if one did
  std::string output;
  bool hung = false;
};

// The command should end in "2>&1" to keep its errors, and start with
// "exec" where its end by a signal should show as one (else the shell
// exits with 128 + the signal). The watchdog names the command unless told
// what it stands for.
CommandRun RunCommand(const std::string& command, const std::string& waitingFor = "",
                      int stillLooks = Watchdog::kStillLooks);

}  // namespace TestSupport
