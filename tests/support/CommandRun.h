#pragma once
// Runs a shell command (the tools the build runs) and keeps what it printed
// on stdout and stderr together with its exit status.
#include <string>

namespace TestSupport {

struct CommandRun {
  int status = -1;  // -1 when it could not start or did not exit
  std::string output;
};

// The command should end in "2>&1" to keep its errors.
CommandRun RunCommand(const std::string& command);

}  // namespace TestSupport
