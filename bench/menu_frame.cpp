// The main menu of the demo data, headless, on a fixed 1/60 s step, as
// busy as it gets: every achievement completed with its reward revealed on
// the shelf and glinting, the mouse resting on the last reward (its select
// sparkle running), the Play sparkle, the girl swaying, the mill, the
// thief, the leaves and the butterflies alive. Prints the main thread's
// processor time per frame for the update and the draw (into the render
// texture), the C++ allocations per frame once 120 frames have run, which
// must be 0, and what the effects drew: the live particles per frame and
// the rewards that glinted. It fails when nothing glinted. Then the real
// game's menu with its rewards glinting, presented in its window, drawn
// whole and drawn only where it changed, taking turns: the CPU time per
// frame of all threads of each.
//
//   build/bench/bench_menu_frame [frames]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "bench/support/BenchGuiWorld.h"
#include "bench/support/BenchMeasure.h"
#include "bench/support/BenchScreen.h"
#include "bench/support/GameTurns.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "game/menu/MainMenu.h"
#include "game/records/Achievement.h"
#include "game/records/AchievementSystem.h"
#include "game/records/GameInfo.h"
#include "tests/support/GameDriver.h"
#include "tests/support/GameScreens.h"

namespace {

constexpr int kWarmUpFrames = 120;
constexpr float kStep = 1.0f / 60.0f;

bool DrawnIntoTheTexture(int frames) {
  BenchScreen screen("bench menu");
  if (!screen.Ready()) return false;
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
    // Counted after each update, over the warm-up and the measured frames.
    std::vector<bool> glinted(menu.mShelf.size(), false);
    double live = 0.0;
    int counted = 0;
    auto count = [&] {
      std::size_t particles = menu.mPlayGlow ? menu.mPlayGlow->GetLiveCount() : 0;
      for (std::size_t k = 0; k < menu.mShelf.size(); ++k) {
        const MainMenu::MenuReward& reward = *menu.mShelf[k]->mReward;
        for (const Orvik::ParticleSystem* effect : {reward.mAdd, reward.mSelect, reward.mShine})
          particles += effect ? effect->GetLiveCount() : 0;
        if (reward.mShine && reward.mShine->GetLiveCount() > 0) glinted[k] = true;
      }
      live += static_cast<double>(particles);
      ++counted;
    };
    const Bench::FrameFigures figures = Bench::MeasureFrames(
        *render, *target, kWarmUpFrames, frames,
        [&] {
          menu.Update(kStep);
          count();
        },
        [&] { menu.Draw(); });
    const auto shone = static_cast<std::size_t>(std::count(glinted.begin(), glinted.end(), true));
    std::printf("rewards glinted  live particles/frame  update ms/frame  draw ms/frame  allocations/frame"
                "  (goals: 1.5 together, 0)\n");
    std::printf("%8zu of %3zu  %20.1f  %15.3f  %13.3f  %17.2f (%.2f drawing)\n", shone, glinted.size(),
                counted ? live / counted : 0.0, figures.updateMs, figures.drawMs, figures.allocations,
                figures.drawAllocations);
    good = figures.updateMs + figures.drawMs <= 1.5 && figures.totalAllocations == 0 && shone > 0;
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
  const std::optional<TestSupport::GameScreen> rewards = TestSupport::ScreenNamed("MainMenuRewards");
  if (!game.Start() || !rewards || !rewards->reach(game)) return false;
  return Bench::WholeAgainstChanged(game, frames, "the main menu left alone in the game, its rewards glinting");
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
