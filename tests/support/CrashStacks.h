#pragma once
// A program run by a test that ends by a fault (segmentation, bus,
// arithmetic, illegal instruction, abort) prints the stacks of all its
// threads first, read by gdb attached to it from the fault handler, so that
// the test's output shows where a rare crash happened. The game's own crash
// handler, when the program installs it, calls the same print after its
// record.
//
// Every test program installs it at its start when the environment asks
// (CommandRun asks it of what it runs).
namespace TestSupport {

class CrashStacks {
 public:
  // The environment variable that asks for it.
  static constexpr const char* kVariable = "VERDALIA_CRASH_STACKS";

  // Installs it when the environment asks.
  static void InstallIfAsked();
  static void Install();
  // The stacks of every thread of this process, by gdb, on stderr; waits
  // for gdb to finish (bounded). Signal-safe: for a fault handler.
  static void Print(int signal);
};

}  // namespace TestSupport
