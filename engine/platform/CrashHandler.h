#pragma once
// Stands in for the unhandled-exception filter and its minidump: a fault
// signal (segmentation, bus, arithmetic, illegal instruction, abort) writes
// a text crash record (signal, address, backtrace) into a file of the
// current folder, prints the usual lines, and ends the process with the
// signal. The handler runs on its own stack, so a stack overflow is
// recorded too; every long-lived thread gives itself one.
#include <string>

namespace Orvik::Platform {

class CrashHandler {
 public:
  // Installs the handler for the whole process and a signal stack for the
  // calling thread. The record goes to `fileName` in the current folder.
  static void Install(const std::string& fileName);
  // A signal stack for the calling thread (threads started after Install).
  static void AddThreadStack();
  // Called with the signal once the record is written and the lines are
  // printed, before the process ends: a debugging aid may print more of
  // the crash there (every thread's stack). Signal-safe, as the handler.
  static void SetAfterRecord(void (*after)(int signal));
};

}  // namespace Orvik::Platform
