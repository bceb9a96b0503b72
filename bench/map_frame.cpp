// The level map of the demo data, headless, on a fixed 1/60 s step, as
// busy as it gets: every level done with a gold or silver cup (134 cup
// effects live), all scenery in, sails and wheel turning, butterflies,
// animals, flowing water and the race board. Prints the time Map::Load
// takes, then the main thread's processor time per frame for the update
// and the draw (into the render texture) and the C++ allocations per frame
// once 120 frames have run, which must be 0.
//
//   build/bench/bench_map_frame [frames]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <new>
#include <vector>

#include "bench/support/BenchGuiWorld.h"
#include "bench/support/BenchMeasure.h"
#include "bench/support/BenchScreen.h"
#include "engine/file/FileSysManager.h"
#include "engine/log/LogManager.h"
#include "engine/platform/GlGraphicsDevice.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "game/map/Map.h"
#include "game/profile/GameInfo.h"

namespace {

constexpr int kWarmUpFrames = 120;
constexpr float kStep = 1.0f / 60.0f;

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1200;
  BenchScreen screen("bench map");
  if (!screen.Ready()) return 1;
  Orvik::Platform::GraphicsDevice* gl = screen.mGl;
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
    double updateCpu = 0.0, drawCpu = 0.0;
    long allocations = 0, drawAllocations = 0;
    int measured = 0;
    std::vector<uint8_t> pixel;
    for (int i = 0; i < kWarmUpFrames + frames; ++i) {
      const long allocated = Bench::Allocations();
      const double t0 = Bench::ThreadCpuSeconds();
      map.Update(kStep);
      const double t1 = Bench::ThreadCpuSeconds();
      const long updated = Bench::Allocations();
      render->BeginFrame();
      render->BeginScene(target);
      map.Draw();
      render->EndScene();
      const double t2 = Bench::ThreadCpuSeconds();
      if (i >= kWarmUpFrames) {
        updateCpu += t1 - t0;
        drawCpu += t2 - t1;
        allocations += Bench::Allocations() - allocated;
        drawAllocations += Bench::Allocations() - updated;
        ++measured;
      }
      gl->ReadPixels(target->GetDeviceTexture(), 0, 0, 1, 1, pixel);
    }
    measured = std::max(measured, 1);
    const double perUpdate = updateCpu / measured * 1e3, perDraw = drawCpu / measured * 1e3;
    std::size_t live = 0;
    for (const auto& list : map.mCupEffects)
      for (const Map::CupEffect& entry : list) live += entry.effect ? 1 : 0;
    std::printf("Map::Load ms (main-thread CPU)  update ms/frame  draw ms/frame  allocations/frame  cup effects"
                "  (goals: 100, 1.5 together, 0)\n");
    std::printf("%8.1f (%6.1f)              %15.3f  %13.3f  %17.2f (%.2f drawing)  %zu\n", load, loadCpu, perUpdate,
                perDraw, static_cast<double>(allocations) / measured, static_cast<double>(drawAllocations) / measured,
                live);
    good = load <= 100.0 && perUpdate + perDraw <= 1.5 && allocations == 0;
  }
  return good ? 0 : 1;
}
