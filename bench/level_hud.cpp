// The HUD of a level, headless, on a fixed 1/60 s step: six goals (money
// first, two met), the bonus time and medal, a building's sub-panel with its
// icon, tabs and three upgrade dots, and the buyers' strip. Prints the main
// thread's processor time per frame for the HUD's update and draw (into the
// render texture) and the C++ allocations per frame once 120 frames have
// run; goals: at most 0.1 ms and 0 allocations. A goal's amount changes now
// and then, as in play, so its texts are rebuilt.
//
//   build/bench/bench_level_hud [frames]
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <new>
#include <vector>

#include "bench/support/BenchGuiWorld.h"
#include "bench/support/BenchMeasure.h"
#include "bench/support/BenchScreen.h"
#include "engine/app/InputManager.h"
#include "engine/file/FileSysManager.h"
#include "engine/log/LogManager.h"
#include "engine/platform/GlGraphicsDevice.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "game/game/LevelCodes.h"
#include "game/game/LevelTaskInfo.h"
#include "game/gui/GamePanel.h"

namespace {

constexpr int kWarmUpFrames = 120;
constexpr float kStep = 1.0f / 60.0f;

void AddGoal(LevelTaskInfo& task, uint8_t good, int32_t target, int32_t remaining) {
  auto* goal = new LevelTaskInfo::Obj();
  goal->good = good;
  goal->target = target;
  goal->remaining = remaining;
  task.mGoals.push_back(goal);
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3600;
  BenchScreen screen("bench level hud");
  if (!screen.Ready()) return 1;
  Orvik::Platform::GraphicsDevice* gl = screen.mGl;
  Orvik::RenderSystem* render = screen.mRender.get();
  bool ok = true;
  {
    BenchGuiWorld world(*render, kStep);
    Orvik::Texture* target = world.mTarget;
    Orvik::InputManager& input = world.mInput;

    LevelTaskInfo task;
    task.mLevel = 1;
    task.mMoney = 1234;
    task.mGoldMinutes = 0;
    task.mGoldSeconds = 20;
    task.mSilverMinutes = 0;
    task.mSilverSeconds = 40;
    AddGoal(task, GOOD_MONEY, 1500, 300);
    AddGoal(task, 84, 20, 0);
    AddGoal(task, 89, 12, 7);
    AddGoal(task, 113, 9, 0);
    AddGoal(task, 104, 15, 15);
    AddGoal(task, 122, 30, 28);

    GamePanel panel;
    panel.Load();
    panel.Start();
    for (uint8_t kind = 139; kind < 148; ++kind) panel.mPersPanel->AddBuyer(kind);
    panel.mGoalPending.assign(task.mGoals.size(), true);
    panel.SetEnabled(true);
    panel.ResetContainers();
    panel.SetCurrent(3);
    panel.mPanelParam = 20;
    panel.mUpgradeCount = 3;
    panel.mUpgradeLevel = 1;

    double updateCpu = 0.0, drawCpu = 0.0;
    long allocations = 0, drawAllocations = 0;
    int measured = 0;
    std::vector<uint8_t> pixel;
    for (int i = 0; i < kWarmUpFrames + frames; ++i) {
      task.mTime += kStep;
      // A good delivered every two seconds; money paid every second.
      if (i % 120 == 0 && task.mGoals[2]->remaining > 0) --task.mGoals[2]->remaining;
      if (i % 60 == 0) task.mMoney += 5;
      input.Update();
      const long allocated = Bench::Allocations();
      const double t0 = Bench::ThreadCpuSeconds();
      panel.Update(kStep);
      const double t1 = Bench::ThreadCpuSeconds();
      const long updated = Bench::Allocations();
      render->BeginFrame();
      render->BeginScene(target);
      panel.Draw();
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
    std::printf("frames  update ms/frame  draw ms/frame  total ms/frame  allocations/frame  (goals: 0.1 ms, 0)\n");
    std::printf("%6d  %15.4f  %13.4f  %14.4f  %17.3f (%.3f drawing; %ld in all)\n", measured, perUpdate, perDraw,
                perUpdate + perDraw, static_cast<double>(allocations) / measured,
                static_cast<double>(drawAllocations) / measured, allocations);
    ok = allocations == 0 && perUpdate + perDraw <= 0.1;
  }
  return ok ? 0 : 1;
}
