// A level in play, headless: the real game over the demo data starts a level
// and runs it on a fixed step of 1/60 s without pacing, drawn three ways in
// one run: as before (no layer cache, through the render texture and its
// second full-screen pass), without the cache but straight into the window,
// and as now (cache on, straight into the window). The ways take turns in
// blocks of frames, so that all three see the same machine load. Prints per
// way the CPU time per frame of all threads (the software rasterizer's
// included) and of the main thread, and the device draw calls per frame.
//
//   build/bench/bench_level_frame [frames] [level ...]
//
// By default level 9 and level 7, the busiest of the demo set (the most
// objects, four animated backgrounds over the tiles, the longest river).
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/LayerCache.h"
#include "engine/render/RenderSystem.h"
#include "game/game/Level.h"
#include "game/main/Game.h"
#include "tests/support/GameDriver.h"

namespace {

constexpr int kBlock = 50;       // frames a way draws in one turn
constexpr int kSettle = 5;       // frames after a change of way, not counted
constexpr int kWarmUp = 300;     // frames after the level starts, not counted: what holds still is learnt

struct Way {
  const char* name;
  bool direct;
  bool cached;
};
constexpr Way kWays[] = {{"no cache, render texture (before)", false, false},
                         {"no cache, straight into the window", true, false},
                         {"cache, straight into the window (now)", true, true}};
constexpr int kWayCount = static_cast<int>(std::size(kWays));

double Seconds(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Totals {
  double all = 0.0;
  double main = 0.0;
  uint64_t draws = 0;
  int frames = 0;
};

// The real game through the test driver, on simulated time (every frame
// moves the game one step on, however long it took to draw) and without
// pacing, each frame drawn onto the window as the game draws it.
class LevelFrameBench {
 public:
  LevelFrameBench(int level, int frames) : mLevel(level), mFrames(frames) {}

  // The level started after the loading frame, then frames until every way
  // has drawn its count; false when the level did not run.
  bool Run() {
    if (!mGame.Open() || !mGame.Step()) return false;
    mFailed = !mGame.StartLevel(static_cast<uint16_t>(mLevel));
    TestSupport::GameDriver::LetTheLevelRun();
    while (!mFailed && mGame.Step() && AfterFrame()) {
    }
    return !mFailed && Done();
  }

  bool AfterFrame() {
    if (++mFrame < kWarmUp) return true;
    Game* game = Game::Instance();
    if (!game || !Level::Instance()) return false;
    // Turns: kSettle frames to settle into the way, then kBlock counted.
    const int inTurn = (mFrame - kWarmUp) % (kSettle + kBlock);
    if (inTurn == 0) {
      if (mCounting) Stop();
      const Way& way = kWays[mWay];
      mGame.mDrawDirect = way.direct;
      game->mLayerCache->mEnabled = way.cached;
    } else if (inTurn == kSettle) {
      Start();
    }
    return !Done();
  }

  void Start() {
    mCounting = true;
    mAll = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    mMain = Seconds(CLOCK_THREAD_CPUTIME_ID);
    mDraws = mGame.mRenderSystem->GetDeviceDraws();
  }
  void Stop() {
    mCounting = false;
    Totals& totals = mTotals[mWay];
    totals.all += Seconds(CLOCK_PROCESS_CPUTIME_ID) - mAll;
    totals.main += Seconds(CLOCK_THREAD_CPUTIME_ID) - mMain;
    totals.draws += mGame.mRenderSystem->GetDeviceDraws() - mDraws;
    totals.frames += kBlock;
    mWay = (mWay + 1) % kWayCount;
  }
  bool Done() const {
    for (const Totals& totals : mTotals)
      if (totals.frames < mFrames) return false;
    return true;
  }

  TestSupport::GameDriver mGame{TestSupport::GameDriver::Options{.playerName = "", .window = true}};
  int mLevel;
  int mFrames;
  bool mFailed = false;
  int mFrame = 0;
  int mWay = 0;
  bool mCounting = false;
  double mAll = 0.0;
  double mMain = 0.0;
  uint64_t mDraws = 0;
  Totals mTotals[kWayCount];
};

bool RunLevel(int level, int frames) {
  LevelFrameBench app(level, frames);
  if (!app.Run()) {
    std::fprintf(stderr, "level %d did not run\n", level);
    return false;
  }
  std::printf("level %d, %d frames each way, step 1/60 s, no pacing\n", level, frames);
  std::printf("  %-40s %12s %12s %12s\n", "", "all threads", "main thread", "draw calls");
  for (int i = 0; i < kWayCount; ++i) {
    const Totals& t = app.mTotals[i];
    std::printf("  %-40s %9.2f ms %9.3f ms %12.1f\n", kWays[i].name, t.all / t.frames * 1e3, t.main / t.frames * 1e3,
                static_cast<double>(t.draws) / t.frames);
  }
  const auto perFrame = [&](int i) { return app.mTotals[i].all / app.mTotals[i].frames; };
  std::printf("  all threads, now / no cache in the window: %.2fx; now / before: %.2fx (goal: at most 0.5x)\n",
              perFrame(2) / perFrame(1), perFrame(2) / perFrame(0));
  std::printf("  draw calls now: %.1f (goal: at most 30)\n",
              static_cast<double>(app.mTotals[2].draws) / app.mTotals[2].frames);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(kBlock, std::atoi(argv[1])) : 600;
  std::vector<int> levels;
  for (int i = 2; i < argc; ++i) levels.push_back(std::atoi(argv[i]));
  if (levels.empty()) levels = {9, 7};
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("VERDALIA_HEADLESS", "1", 0);
  // The driver gives each run a folder of its own, the demo data beside it
  // and saves under it.
  bool ok = true;
  for (int level : levels) ok = RunLevel(level, frames) && ok;
  return ok ? 0 : 1;
}
