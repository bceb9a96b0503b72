#pragma once
// Stands in for the pacing the Direct3D present gave with its presentation
// interval: one frame per display refresh. Vsync does it where the driver
// honours the swap interval; where it does not (the interval was refused,
// or swaps return at once, as under a virtual display or the offscreen
// driver), the present sleeps out the rest of the refresh period, so no
// frame loop spins a processor. Times are seconds on a monotonic clock.
namespace Orvik::Platform {

class FramePacer {
 public:
  static constexpr int kDefaultRefreshHz = 60;

  // The display's refresh rate; 0 or less when the display does not say.
  void SetRefreshRate(int hz);
  double GetPeriod() const { return mPeriod; }
  // Off: the present never waits (benchmarks, tests that draw many frames).
  void SetEnabled(bool enabled);
  bool IsEnabled() const { return mEnabled; }
  // Whether the driver accepted a swap interval.
  void SetVsync(bool vsync) { mVsync = vsync; }

  // After a swap that began at swapStart and returned at swapEnd: how long
  // to sleep before the next frame begins.
  double AfterSwap(double swapStart, double swapEnd);

 private:
  double mPeriod = 1.0 / kDefaultRefreshHz;
  double mDeadline = 0.0;  // when the next frame's swap may return
  bool mEnabled = true;
  bool mVsync = false;
  bool mStarted = false;
};

}  // namespace Orvik::Platform
