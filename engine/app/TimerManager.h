#pragma once
// The frame's time step and the time since the last reset.
#include <cstdint>

#include "engine/util/Singleton.h"

namespace Orvik {

class TimerManager : public Singleton<TimerManager> {
 public:
  // Keeps the calling (main) thread's processor mask; the application gives
  // it back with RestoreAffinity before deleting the timer.
  TimerManager();
  virtual ~TimerManager() = default;

  void Reset();
  // Tests step time by hand: a stepping timer advances its counter here.
  virtual void Update();
  void RestoreAffinity();

  uint32_t mOldAffinityMask = 0;
  int64_t mStartCount = 0;
  int64_t mFrequency = 1;
  int64_t mLastCount = 0;
  float mDeltaTime = 0.0f;
  float mElapsed = 0.0f;

 protected:
  // The counter; tests replace it to drive time by hand.
  virtual int64_t ReadCounter() const;
  virtual int64_t ReadFrequency() const;
};

inline TimerManager* _GetTimerManager() {
  return Singleton<TimerManager>::Get("Orvik.dll", "Source\\App\\TimerManager", 9, "TimerManager");
}

}  // namespace Orvik
