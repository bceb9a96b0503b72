#include "engine/platform/FramePacer.h"

namespace Orvik::Platform {

namespace {
// A swap that blocked for this share of a period waited for the display.
constexpr double kBlockedShare = 0.25;
}  // namespace

void FramePacer::SetRefreshRate(int hz) { mPeriod = 1.0 / (hz > 0 ? hz : kDefaultRefreshHz); }

void FramePacer::SetEnabled(bool enabled) {
  mEnabled = enabled;
  mStarted = false;
}

double FramePacer::AfterSwap(double swapStart, double swapEnd) {
  if (!mEnabled) return 0.0;
  const bool displayWaited = mVsync && swapEnd - swapStart >= mPeriod * kBlockedShare;
  if (!mStarted || displayWaited || swapEnd >= mDeadline) {
    // The first frame, a frame vsync already paced, or a late one: the next
    // period counts from now, so a slow frame is never followed by a burst.
    mStarted = true;
    mDeadline = swapEnd + mPeriod;
    return 0.0;
  }
  const double wait = mDeadline - swapEnd;
  mDeadline += mPeriod;
  return wait;
}

}  // namespace Orvik::Platform
