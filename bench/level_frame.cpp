// A level in play, headless: the real game over the demo data starts a level
// and runs it on a fixed step of 1/60 s without pacing, drawn several ways
// in one run, taking turns in blocks of frames so that all see the same
// machine load: without the layer cache through the render texture and its
// second full-screen pass, without the cache straight into the window, with
// the cache into the window drawing every frame whole, and drawing only
// what changed, into the window and through the render texture. Prints per
// way the CPU time per frame of all threads (the software rasterizer's
// included) and of the main thread, the device draw calls per frame and the
// share of pixels drawn, then the peak resident memory.
//
//   build/bench/bench_level_frame [frames] [level ...]
//
// By default level 9 and level 7, the busiest of the demo set (the most
// objects, four animated backgrounds over the tiles, the longest river).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/GameTurns.h"
#include "engine/render/LayerCache.h"
#include "engine/render/RenderSystem.h"
#include "game/game/Level.h"
#include "game/main/Game.h"
#include "tests/support/GameDriver.h"

namespace {

Bench::GameWay Way(const char* name, bool direct, bool cached, bool partial) {
  return {name, [direct, cached, partial](TestSupport::GameDriver& game) {
            game.mDrawDirect = direct;
            if (Game* level = Game::Instance()) level->mLayerCache->mEnabled = cached;
            Orvik::RenderSystem::Instance()->mDevice->SetPartialRedraw(partial);
          }};
}

enum { kBefore, kNoCache, kWhole, kNow, kNowPicture };

bool RunLevel(int level, int frames) {
  TestSupport::GameDriver::Options options;
  options.window = true;
  TestSupport::GameDriver game(options);
  if (!game.Start() || !game.StartLevel(static_cast<uint16_t>(level))) {
    std::fprintf(stderr, "level %d did not start\n", level);
    return false;
  }
  TestSupport::GameDriver::LetTheLevelRun();
  Bench::GameTurns turns({Way("no cache, render texture, whole", false, false, false),
                          Way("no cache, into the window, whole", true, false, false),
                          Way("cache, into the window, whole (before)", true, true, false),
                          Way("cache, into the window, what changed (now)", true, true, true),
                          Way("cache, render texture, what changed", false, true, true)},
                         frames);
  if (!turns.Play(game) || !Level::Instance()) {
    std::fprintf(stderr, "level %d did not run\n", level);
    return false;
  }
  turns.Print("level " + std::to_string(level));
  std::printf("  all threads, now / before: %.2fx (goal: at most 0.5x)\n", turns.Ratio(kNow, kWhole));
  std::printf("  the cache drawing whole: %.2fx of no cache in the window\n", turns.Ratio(kWhole, kNoCache));
  std::printf("  draw calls now: %.1f (goal: at most 30)\n", turns.Totals()[kNow].Draws());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(Bench::GameTurns::kBlock, std::atoi(argv[1])) : 600;
  std::vector<int> levels;
  for (int i = 2; i < argc; ++i) levels.push_back(std::atoi(argv[i]));
  if (levels.empty()) levels = {9, 7};
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("VERDALIA_HEADLESS", "1", 0);
  bool ok = true;
  for (int level : levels) ok = RunLevel(level, frames) && ok;
  std::printf("peak resident memory: %.0f MiB\n", Bench::PeakResidentMiB());
  return ok ? 0 : 1;
}
