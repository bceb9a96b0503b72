// The main menu of the demo data, headless, on a fixed 1/60 s step, as
// busy as it gets: every achievement completed with its reward revealed on
// the shelf and shining, the mouse resting on the last reward (its select
// sparkle running), the girl swaying, the mill, the thief, the leaves and
// the butterflies alive. Prints the main thread's processor time per frame
// for the update and the draw (into the render texture) and the C++
// allocations per frame once 120 frames have run, which must be 0.
//
//   build/bench/bench_menu_frame [frames]
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "bench/support/BenchGuiWorld.h"
#include "bench/support/BenchMeasure.h"
#include "bench/support/BenchScreen.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "game/menu/MainMenu.h"
#include "game/records/Achievement.h"
#include "game/records/AchievementSystem.h"
#include "game/records/GameInfo.h"

namespace {

constexpr int kWarmUpFrames = 120;
constexpr float kStep = 1.0f / 60.0f;

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1200;
  BenchScreen screen("bench menu");
  if (!screen.Ready()) return 1;
  Orvik::RenderSystem* render = screen.mRender.get();
  bool good = true;
  {
    BenchGuiWorld world(*render, kStep);
    Orvik::Texture* target = world.mTarget;
    GameInfo info;
    info.mPlayerName = u"Bench";
    AchievementSystem achievements;
    achievements.Load();
    for (const auto& [id, achievement] : achievements.GetAll())
      if (achievement) achievement->mFlags |= Achievement::kCompleted | Achievement::kRevealed;
    MainMenu menu;
    menu.Load();
    menu.Start();
    if (!menu.mShelf.empty()) {
      const Orvik::Rect& hit = menu.mShelf.back()->mReward->mHitRect;
      world.mInput.mMouseX = (hit.left + hit.right) / 2.0f;
      world.mInput.mMouseY = (hit.top + hit.bottom) / 2.0f;
    }
    const Bench::FrameFigures figures = Bench::MeasureFrames(
        *render, *target, kWarmUpFrames, frames, [&] { menu.Update(kStep); }, [&] { menu.Draw(); });
    std::size_t shining = 0;
    for (const auto& item : menu.mShelf) shining += item->mReward->mShine && item->mReward->mShine->IsActive() ? 1 : 0;
    std::printf("rewards shining  update ms/frame  draw ms/frame  allocations/frame  (goals: 1.5 together, 0)\n");
    std::printf("%15zu  %15.3f  %13.3f  %17.2f (%.2f drawing)\n", shining, figures.updateMs, figures.drawMs,
                figures.allocations, figures.drawAllocations);
    good = figures.updateMs + figures.drawMs <= 1.5 && figures.totalAllocations == 0 && shining > 0;
  }
  return good ? 0 : 1;
}
