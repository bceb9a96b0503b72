// A level in play, headless: the real game over the demo data starts a level
// and runs it on a fixed step of 1/60 s without pacing, drawn several ways
// in one run, taking turns in blocks of frames so that all see the same
// machine load: as two turns ago (no layer cache, through the render
// texture and its second full-screen pass), without the cache but straight
// into the window, with the cache into the window drawing every frame whole
// (the last turn), and as now (drawing only what changed). Prints per way
// the CPU time per frame of all threads (the software rasterizer's
// included) and of the main thread, the device draw calls per frame and the
// share of pixels drawn.
//
//   build/bench/bench_level_frame [frames] [level ...]
//
// By default level 9 and level 7, the busiest of the demo set (the most
// objects, four animated backgrounds over the tiles, the longest river).
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/support/GameTurns.h"
#include "engine/render/LayerCache.h"
#include "engine/render/RenderSystem.h"
#include "game/game/Level.h"
#include "game/main/Game.h"
#include "game/util/ProgressScreen.h"
#include "tests/support/GameDriver.h"

namespace {

class QuietScreen : public ProgressScreen {
 public:
  void DrawProgress(float) override {}
};

Bench::GameWay Way(const char* name, bool direct, bool cached, bool partial) {
  return {name, [direct, cached, partial](GameApplication& game) {
            game.mDrawDirect = direct;
            if (Game* level = Game::Instance()) level->mLayerCache->mEnabled = cached;
            Orvik::RenderSystem::Instance()->mDevice->SetPartialRedraw(partial);
          }};
}

enum { kBefore, kNoCache, kWhole, kNow, kNowPicture };

bool RunLevel(int level, int frames) {
  Bench::GameRoom room("bench_level_frame");
  std::vector<Bench::GameWay> ways{Way("no cache, render texture, whole (before)", false, false, false),
                         Way("no cache, straight into the window, whole", true, false, false),
                         Way("cache, into the window, whole (last turn)", true, true, false),
                         Way("cache, into the window, what changed (now)", true, true, true),
                         Way("cache, through the picture, what changed", false, true, true)};
  Bench::GameTurns game(ways, frames, [level](Bench::GameTurns&) {
                          Game* game = Game::Instance();
                          game->mMakeLevelLoadScreen = [] { return std::make_unique<QuietScreen>(); };
                          if (!game->StartLevel(static_cast<uint16_t>(level))) return false;
                          TestSupport::GameDriver::LetTheLevelRun();
                          return true;
                        });
  if (!game.Play() || !Level::Instance()) {
    std::fprintf(stderr, "level %d did not run\n", level);
    return false;
  }
  game.Print("level " + std::to_string(level));
  std::printf("  all threads, now / whole: %.2fx (goal: at most 0.5x)\n", game.Ratio(kNow, kWhole));
  std::printf("  the cache drawing whole: %.2fx of before, %.2fx of no cache in the window (goal: at most 0.5x of"
              " before)\n", game.Ratio(kWhole, kBefore), game.Ratio(kWhole, kNoCache));
  std::printf("  draw calls now: %.1f (goal: at most 30)\n", game.Totals()[kNow].Draws());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(Bench::GameTurns::kBlock, std::atoi(argv[1])) : 600;
  std::vector<int> levels;
  for (int i = 2; i < argc; ++i) levels.push_back(std::atoi(argv[i]));
  if (levels.empty()) levels = {9, 7};
  bool ok = true;
  for (int level : levels) ok = RunLevel(level, frames) && ok;
  return ok ? 0 : 1;
}
