// The level map of the demo data, headless, on a fixed 1/60 s step, as
// busy as it gets: every level done with a gold or silver cup (134 cup
// effects twinkling), all scenery in, sails and wheel turning, butterflies,
// animals, flowing water and the race board. Prints the time Map::Load
// takes, then the main thread's processor time per frame for the update
// and the draw (into the render texture), the C++ allocations per frame
// once 120 frames have run, which must be 0, and the twinkles' live
// particles per frame. Then the real game's map with every level won,
// presented in its window, drawn whole and drawn only where it changed,
// taking turns: the CPU time per frame of all threads of each.
//
//   build/bench/bench_map_frame [frames]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <ctime>
#include <memory>
#include <new>
#include <vector>

#include "bench/support/BenchGuiWorld.h"
#include "bench/support/BenchMeasure.h"
#include "bench/support/BenchScreen.h"
#include "bench/support/GameTurns.h"
#include "engine/file/FileSysManager.h"
#include "engine/log/LogManager.h"
#include "engine/platform/GlGraphicsDevice.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "game/map/Map.h"
#include "game/records/GameInfo.h"
#include "tests/support/GameDriver.h"
#include "tests/support/GameScreens.h"

namespace {

constexpr int kWarmUpFrames = 120;
constexpr float kStep = 1.0f / 60.0f;

bool DrawnIntoTheTexture(int frames) {
  BenchScreen screen("bench map");
  if (!screen.Ready()) return false;
  Orvik::RenderSystem* render = screen.mRender.get();
  bool good = true;
  {
    BenchGuiWorld world(*render, kStep);
    Orvik::Texture* target = world.mTarget;
    GameInfo info;
    info.mLevelsCompleted = GameInfo::kMaxLevelsCompleted;
    for (std::size_t i = 0; i < info.mLevelPass.size(); ++i) info.mLevelPass[i] = i % 2 ? kSilverCup : kGoldCup;
    Map map;
    const auto start = std::chrono::steady_clock::now();
    const double loadCpuStart = Bench::ThreadCpuSeconds();
    map.Load();
    const double load = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const double loadCpu = (Bench::ThreadCpuSeconds() - loadCpuStart) * 1e3;
    map.ResetSceneryItems();
    map.RestoreSceneryItems();
    // The mill and the wheel's items in, so both turn and draw.
    for (MapItem* item : map.mItems) item->mDraw = 1;
    map.mBoards.Choose(ProgressBoardList::kCompeteBoard);
    map.Start();
    map.SetEnabled(true);
    // What the cups' twinkles hold on screen, counted after each update.
    std::size_t effects = 0;
    for (const auto& list : map.mCupEffects)
      for (const Map::CupEffect& entry : list) effects += entry.effect ? 1 : 0;
    double live = 0.0;
    int counted = 0;
    const Bench::FrameFigures figures = Bench::MeasureFrames(
        *render, *target, kWarmUpFrames, frames,
        [&] {
          map.Update(kStep);
          for (const auto& list : map.mCupEffects)
            for (const Map::CupEffect& entry : list)
              live += entry.effect ? static_cast<double>(entry.effect->GetLiveCount()) : 0.0;
          ++counted;
        },
        [&] { map.Draw(); });
    std::printf("Map::Load ms (main-thread CPU)  update ms/frame  draw ms/frame  allocations/frame  cup effects"
                "  live particles/frame  (goals: 100, 1.5 together, 0)\n");
    std::printf("%8.1f (%6.1f)              %15.3f  %13.3f  %17.2f (%.2f drawing)  %11zu  %20.1f\n", load, loadCpu,
                figures.updateMs, figures.drawMs, figures.allocations, figures.drawAllocations, effects,
                counted ? live / counted : 0.0);
    good = load <= 100.0 && figures.updateMs + figures.drawMs <= 1.5 && figures.totalAllocations == 0;
  }
  return good;
}

// The same screen in the real game, presented into its window as the game
// does, drawn whole every frame and drawn only where it changed, taking
// turns.
bool DrawnWholeAndInPart(int frames) {
  TestSupport::GameDriver::Options options;
  options.window = true;
  TestSupport::GameDriver game(options);
  if (!game.Start()) return false;
  TestSupport::SetProgress(game, TestSupport::kCampaignLevels);
  if (!TestSupport::ToMap(game)) return false;
  return Bench::WholeAgainstChanged(game, frames, "the map left alone in the game, every level won");
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1200;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("VERDALIA_HEADLESS", "1", 0);
  bool good = DrawnIntoTheTexture(frames);
  if (!DrawnWholeAndInPart(std::max(Bench::GameTurns::kBlock, frames / 2))) {
    std::fprintf(stderr, "the game did not reach the screen\n");
    good = false;
  }
  return good ? 0 : 1;
}
