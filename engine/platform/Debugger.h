#pragma once
// Stands in for the breakpoint exception a failed check raised on Windows:
// a debugger, when one is attached, stops at the check site.
namespace Orvik::Platform {

class Debugger {
 public:
  static bool IsAttached();
  static void BreakIfAttached();
};

}  // namespace Orvik::Platform
