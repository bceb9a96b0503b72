#pragma once
// The engine's timer on simulated time: every Update moves its counter one
// fixed step on, however long the frame really took, so screens that time
// themselves (easing, fades, waits for animations) run the same number of
// frames on any machine. It takes the timer's place while it lives.
#include <cstdint>

#include "engine/app/TimerManager.h"

namespace TestSupport {

class SteppingTimer : public Orvik::TimerManager {
 public:
  static constexpr int kFramesPerSecond = 60;

  explicit SteppingTimer(int framesPerSecond = kFramesPerSecond);

  void Update() override;
  // Moves simulated time on without a frame, as a long load would.
  void Advance(float seconds);
  // While held, frames run with a step of 0: nothing moves, so the same
  // picture can be drawn again with one thing changed.
  void Hold(bool held) { mHeld = held; }

  float Step() const { return static_cast<float>(kCountsPerFrame) / static_cast<float>(mCountsPerSecond); }
  // Updates since the last Reset: the frames a self-timed screen drew.
  int Frames() const { return mStartCount == mFramesFrom ? mFrames : 0; }

 protected:
  int64_t ReadCounter() const override { return mNow; }
  int64_t ReadFrequency() const override { return mCountsPerSecond; }

 private:
  static constexpr int64_t kCountsPerFrame = 1000;
  int64_t mCountsPerSecond;
  int64_t mNow = 0;
  int64_t mFramesFrom = 0;
  int mFrames = 0;
  bool mHeld = false;
};

}  // namespace TestSupport
