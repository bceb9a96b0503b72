#pragma once
// Stands in for the search for a window of the class "Verdalia": the first
// copy holds an flock on a lock file in $XDG_RUNTIME_DIR (else the
// temporary folder, per user) with its process id in it; a later copy finds
// the lock taken, asks the first to come to the front, and exits.
#include <string>

namespace Orvik::Platform {

class SingleInstance {
 public:
  // The lock file of the program of that name.
  static std::string LockPath(const std::string& name);
  // True when this process now holds the lock (kept until Release or the
  // process ends); false when another process holds it.
  static bool Acquire(const std::string& name);
  static void Release();
  // Asks the holder of the lock to bring its window to the front.
  static bool SignalOwner(const std::string& name);
  // True once after the holder was asked to come to the front.
  static bool TakeRaiseRequest();
};

}  // namespace Orvik::Platform
