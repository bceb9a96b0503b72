/*
 * Makes each unheld frame advance the counter by 1000, whatever the real time, before the base
 * timer updates.
 */
#include "tests/support/SteppingTimer.h"

#include <cmath>

namespace TestSupport {

// A rate of 0 or less falls back to 60, giving 60000 counts per second.
SteppingTimer::SteppingTimer(int framesPerSecond)
    : mCountsPerSecond(kCountsPerFrame * (framesPerSecond > 0 ? framesPerSecond : kFramesPerSecond)) {
  Reset();
}

void SteppingTimer::Update() {
  // Reset leaves mStartCount at the counter: frames count from there.
  if (mStartCount != mFramesFrom) {
    mFramesFrom = mStartCount;
    mFrames = 0;
  }
  if (!mHeld) mNow += kCountsPerFrame;
  ++mFrames;
  TimerManager::Update();
}

void SteppingTimer::Advance(float seconds) {
  if (seconds > 0.0f) mNow += std::llround(static_cast<double>(seconds) * static_cast<double>(mCountsPerSecond));
}

}  // namespace TestSupport
