#pragma once
// Simulated time for objects run without the game's loop: one update of a
// fixed step after another, so that a test counts steps and simulated
// seconds and reads the same on any machine, however loaded.
#include <functional>
#include <utility>

namespace TestSupport {

class FixedStep {
 public:
  using Update = std::function<void(float)>;

  FixedStep(float step, Update update) : mStep(step), mUpdate(std::move(update)) {}

  float Step() const { return mStep; }

  // Steps while less than the seconds have passed; the sum of steps drifts,
  // so a step that would pass them by a hair is not taken.
  void Run(float seconds) const {
    for (float t = 0.0f; t < seconds - 1e-4f; t += mStep) mUpdate(mStep);
  }

  // Steps until done holds, handing each the simulated seconds after every
  // step; the seconds it took, or -1 once past the limit.
  float RunUntil(const std::function<bool()>& done, float limit,
                 const std::function<void(float)>& each = {}) const {
    float t = 0.0f;
    while (!done()) {
      if (t > limit) return -1.0f;
      mUpdate(mStep);
      t += mStep;
      if (each) each(t);
    }
    return t;
  }

 private:
  float mStep;
  Update mUpdate;
};

}  // namespace TestSupport
