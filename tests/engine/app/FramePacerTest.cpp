#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "engine/platform/FramePacer.h"
#include "engine/platform/Window.h"

namespace {

using Orvik::Platform::FramePacer;

struct PacingCase {
  const char* name;
  bool enabled;
  bool vsync;
  int refreshHz;
  double work;      // seconds from a frame's start to its swap
  double swap;      // seconds the swap itself takes
  double interval;  // expected seconds from one frame's start to the next
};

class FramePacing : public testing::TestWithParam<PacingCase> {};

// Drives the pacer as a frame loop would, on a clock of its own, and checks
// the steady interval between frames.
TEST_P(FramePacing, FramesFollowTheRefreshUnlessVsyncOrLatenessDecides) {
  const PacingCase& c = GetParam();
  FramePacer pacer;
  pacer.SetRefreshRate(c.refreshHz);
  pacer.SetEnabled(c.enabled);
  pacer.SetVsync(c.vsync);
  double now = 1000.0;
  std::vector<double> starts;
  for (int frame = 0; frame < 8; ++frame) {
    starts.push_back(now);
    const double swapStart = now + c.work;
    const double swapEnd = swapStart + c.swap;
    const double wait = pacer.AfterSwap(swapStart, swapEnd);
    EXPECT_GE(wait, 0.0);
    now = swapEnd + wait;
  }
  for (std::size_t i = 2; i < starts.size(); ++i) {
    EXPECT_NEAR(starts[i] - starts[i - 1], c.interval, 1e-9) << "frame " << i;
  }
}

constexpr double k60 = 1.0 / 60.0;

const PacingCase kPacingCases[] = {
    {"NoVsyncFastFramesWaitForTheRefresh", true, false, 60, 0.002, 0.0001, k60},
    {"SwapsThatReturnAtOnceWaitDespiteVsync", true, true, 60, 0.002, 0.0001, k60},
    {"UnknownRefreshCountsAsSixtyHertz", true, false, 0, 0.001, 0.0, k60},
    {"AFasterDisplayGivesAShorterPeriod", true, false, 144, 0.001, 0.0, 1.0 / 144.0},
    {"VsyncThatBlocksIsLeftToPace", true, true, 60, 0.002, 0.012, 0.014},
    {"LateFramesNeverWaitOrBurst", true, false, 60, 0.030, 0.0001, 0.0301},
    {"PacingOffNeverWaits", false, false, 60, 0.002, 0.0001, 0.0021},
};

INSTANTIATE_TEST_SUITE_P(Cases, FramePacing, testing::ValuesIn(kPacingCases),
                         [](const testing::TestParamInfo<PacingCase>& info) { return info.param.name; });

// After one slow frame the loop goes back to the refresh rate at once.
TEST(FramePacer, OneSlowFrameShiftsTheScheduleWithoutCatchingUp) {
  FramePacer pacer;
  pacer.SetRefreshRate(50);  // 20 ms
  EXPECT_EQ(pacer.AfterSwap(0.000, 0.001), 0.0);
  EXPECT_NEAR(pacer.AfterSwap(0.021, 0.022), 0.0, 1e-12);  // after a 21 ms frame: late
  EXPECT_NEAR(pacer.AfterSwap(0.023, 0.024), 0.018, 1e-12);
  EXPECT_NEAR(pacer.AfterSwap(0.043, 0.044), 0.018, 1e-12);
}

// The real present on the offscreen driver, whose swaps never wait: with
// pacing on, frames come no faster than the display's refresh.
TEST(FramePacer, TheOffscreenPresentSleepsToTheRefresh) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  auto window = Orvik::Platform::Window::Create("pacing", 64, 64);
  ASSERT_TRUE(window) << Orvik::Platform::Window::LastError();
  window->SetFramePacing(true);
  const double period = window->GetFramePacer().GetPeriod();
  EXPECT_GT(period, 0.0);
  window->SwapBuffers();
  const auto start = std::chrono::steady_clock::now();
  constexpr int kFrames = 10;
  for (int i = 0; i < kFrames; ++i) window->SwapBuffers();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(seconds, (kFrames - 1) * period);
}

}  // namespace
