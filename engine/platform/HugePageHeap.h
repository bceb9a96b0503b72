#pragma once
// The heap for large blocks. A picture of 1024 x 768 is 3 MB, and its
// decoded pixels, its texture and the render texture are each touched for
// the first time at start-up: one page fault per 4 KB page, which in a
// virtual machine costs about 10 us. Blocks up to 32 MB come from the main
// heap instead of a mapping of their own, and the heap's first stretch is
// marked for transparent huge pages, so the start-up pictures take a fault
// per 2 MB. Freed blocks stay in the heap for the next picture.
#include <cstddef>

namespace Orvik::Platform {

class HugePageHeap {
 public:
  static constexpr std::size_t kLargeBlock = 32u << 20;
  static constexpr std::size_t kFirstStretch = 64u << 20;

  // Best effort, once, from the main thread before the graphics driver
  // starts: false where the C library or an address sanitizer manages the
  // heap differently, and nothing is changed then.
  static bool Prepare();
  // After a loading phase: the free blocks the heaps keep (the decoded
  // pictures' among them) go back to the system, so a level does not keep
  // the high-water mark of its loading, and from then on the heaps trim
  // their tops again. Best effort.
  static void GiveBack();
};

}  // namespace Orvik::Platform
