#pragma once
// A watcher outside the game (a debugging aid) may count the pictures the
// game presents, to tell a game that gets on from one whose loop stands
// still: RenderSystem::Present calls the hook set here at every present, on
// whichever thread presents (the loop's frames, a loader's progress),
// before anything else. Nothing when unset.
#include <atomic>

namespace Orvik {

class PresentWatch {
 public:
  static inline std::atomic<void (*)()> sOnPresent{nullptr};
};

}  // namespace Orvik
