/*
 * Reads the TracerPid line of Linux's /proc/self/status, where a nonzero number means a tracer,
 * and raises SIGTRAP if one is there.
 */
#include "engine/platform/Debugger.h"

#include <csignal>
#include <fstream>
#include <string>

namespace Orvik::Platform {

bool Debugger::IsAttached() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("TracerPid:", 0) == 0) {
      return std::stoi(line.substr(10)) != 0;
    }
  }
  return false;
}

void Debugger::BreakIfAttached() {
  if (IsAttached()) std::raise(SIGTRAP);
}

}  // namespace Orvik::Platform
