// The six cut-scenes of the demo data, headless, on a fixed 1/60 s step:
// for each, the time ScriptMoview::Play takes (files, pictures, effects),
// then the main thread's processor time per frame for the update and the
// draw (into the render texture) and the C++ allocations per frame once
// 120 frames have run, which must be 0.
//
//   build/bench/bench_scenes [frames per scene]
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
#include "game/scene/ScriptMoview.h"

namespace {

constexpr int kWarmUpFrames = 120;
constexpr float kStep = 1.0f / 60.0f;

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1200;
  BenchScreen screen("bench scenes");
  if (!screen.Ready()) return 1;
  Orvik::Platform::GraphicsDevice* gl = screen.mGl;
  Orvik::RenderSystem* render = screen.mRender.get();
  long worst = 0;
  bool slow = false;
  {
    BenchGuiWorld world(*render, kStep);
    Orvik::Texture* target = world.mTarget;
    ScriptMoview player;
    player.Load();
    player.SetEnabled(true);
    std::vector<uint8_t> pixel;
    std::printf("scene  Play ms (main-thread CPU)  update ms/frame  draw ms/frame  allocations/frame  (goals: 100, 1 in all, 0)\n");
    for (int clip = 1; clip <= 6; ++clip) {
      const auto start = std::chrono::steady_clock::now();
      const double playCpuStart = Bench::ThreadCpuSeconds();
      player.Play(clip);
      const double play = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      // The main thread's own share: on a loaded machine the wall time also
      // holds the waits for a core and for the driver's threads.
      const double playCpu = (Bench::ThreadCpuSeconds() - playCpuStart) * 1e3;
      double updateCpu = 0.0, drawCpu = 0.0;
      long allocations = 0, drawAllocations = 0;
      int measured = 0;
      for (int i = 0; i < kWarmUpFrames + frames && player.mScene; ++i) {
        const long allocated = Bench::Allocations();
        const double t0 = Bench::ThreadCpuSeconds();
        player.Update(kStep);
        const double t1 = Bench::ThreadCpuSeconds();
        const long updated = Bench::Allocations();
        render->BeginFrame();
        render->BeginScene(target);
        player.Draw();
        render->EndScene();
        const double t2 = Bench::ThreadCpuSeconds();
        if (i >= kWarmUpFrames && player.mScene) {
          updateCpu += t1 - t0;
          drawCpu += t2 - t1;
          allocations += Bench::Allocations() - allocated;
          drawAllocations += Bench::Allocations() - updated;
          ++measured;
        }
        gl->ReadPixels(target->GetDeviceTexture(), 0, 0, 1, 1, pixel);
      }
      player.Finish();
      measured = std::max(measured, 1);
      const long perFrame = allocations / measured + (allocations % measured ? 1 : 0);
      worst = std::max(worst, perFrame);
      const double perUpdate = updateCpu / measured * 1e3, perDraw = drawCpu / measured * 1e3;
      slow = slow || play > 100.0 || perUpdate + perDraw > 1.0;
      std::printf("%5d  %7.1f (%6.1f)          %15.3f  %13.3f  %17.2f (%.2f drawing)\n", clip, play, playCpu, perUpdate, perDraw,
                  static_cast<double>(allocations) / measured, static_cast<double>(drawAllocations) / measured);
    }
  }
  return worst == 0 && !slow ? 0 : 1;
}
