#include "engine/app/TimerManager.h"

#include "engine/platform/Clock.h"
#include "engine/platform/ThreadAffinity.h"

namespace Orvik {

TimerManager::TimerManager() {
  // The mask is kept but the main thread is not narrowed: the GL driver's
  // workers and the audio thread start later and would inherit one
  // processor. The steady clock reads the same on every processor.
  mOldAffinityMask = Platform::ThreadAffinity::CurrentMask();
  // Sensible values until the first Reset, so an early Update stays small.
  mFrequency = Platform::Clock::Frequency();
  mStartCount = mLastCount = Platform::Clock::Counter();
}

void TimerManager::RestoreAffinity() {
  if (mOldAffinityMask != 0 && Platform::ThreadAffinity::CurrentMask() != mOldAffinityMask) {
    Platform::ThreadAffinity::SetCurrentMask(mOldAffinityMask);
  }
}

int64_t TimerManager::ReadCounter() const { return Platform::Clock::Counter(); }

int64_t TimerManager::ReadFrequency() const { return Platform::Clock::Frequency(); }

void TimerManager::Reset() {
  mFrequency = ReadFrequency();
  if (mFrequency <= 0) mFrequency = 1;
  mStartCount = ReadCounter();
  mLastCount = mStartCount;
  mDeltaTime = 0.0f;
  mElapsed = 0.0f;
}

void TimerManager::Update() {
  const int64_t now = ReadCounter();
  mDeltaTime = static_cast<float>(now - mLastCount) / static_cast<float>(mFrequency);
  if (mDeltaTime < 0.0f) mDeltaTime = 0.0f;
  mLastCount = now;
  const int64_t second = ReadCounter();
  mElapsed = static_cast<float>(second - mStartCount) / static_cast<float>(mFrequency);
}

}  // namespace Orvik
