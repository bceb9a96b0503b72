// The achievements screen of the demo data, headless, on a fixed 1/60 s
// step: with its 15 rows and with 200, scrolled to the middle of the list,
// on each tab (every third achievement completed). Prints per case the main
// thread's processor time per frame for the update and the draw (into the
// render texture), the device draw calls and the C++ allocations per frame
// once 60 frames have run.
//
//   build/bench/bench_achievements_frame [frames]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/support/BenchGuiWorld.h"
#include "bench/support/BenchMeasure.h"
#include "bench/support/BenchScreen.h"
#include "engine/gui/GuiSlider.h"
#include "engine/render/RenderSystem.h"
#include "engine/sound/SoundManager.h"
#include "game/gui/AchievementItem.h"
#include "game/gui/AchievementSystemGui.h"
#include "game/gui/GuiWindow.h"
#include "game/records/AchievementSystem.h"

namespace {

constexpr int kWarmUpFrames = 60;
constexpr float kStep = 1.0f / 60.0f;

// Rows beyond the file's: copies of its rows over achievements of their own.
void Grow(AchievementSystemGui& screen, AchievementSystem& achievements, std::size_t rows) {
  const std::size_t own = screen.mItems[0].size();
  for (std::size_t i = own; i < rows; ++i) {
    const AchievementItem& model = *screen.mItems[0][i % own];
    auto record = std::make_unique<Achievement>(*model.GetDataSource());
    auto* item = new AchievementItem(model);
    item->mData = record.get();
    achievements.AddAchievement(static_cast<uint32_t>(1000 + i), std::move(record));
    screen.mItems[0].push_back(item);
  }
  std::size_t index = 0;
  for (AchievementItem* item : screen.mItems[0]) {
    Achievement* record = item->GetDataSource();
    record->mProgress = index % 3 == 0 ? record->MaxProgress : record->MaxProgress / 2;
    record->mFlags = index % 3 == 0 ? Achievement::kCompleted : 0;
    ++index;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 600;
  BenchScreen screen("bench achievements");
  if (!screen.Ready()) return 1;
  Orvik::RenderSystem* render = screen.mRender.get();
  bool good = true;
  {
    BenchGuiWorld world(*render, kStep);
    Orvik::Texture* target = world.mTarget;
    AchievementSystem achievements;
    achievements.Load();
    AchievementSystemGui dialog;
    dialog.Load();
    std::printf("rows  tab  update ms/frame  draw ms/frame  draw calls/frame  allocations/frame"
                "  (goals: 0.5 together, 40, 0)\n");
    std::vector<uint8_t> pixel;
    for (std::size_t rows : {std::size_t{15}, std::size_t{200}}) {
      Grow(dialog, achievements, rows);
      dialog.SetEnabled(true);
      for (int tab = 0; tab < 3; ++tab) {
        dialog.SetBookMark(tab);
        if (dialog.Slider()) dialog.Slider()->SetValue(0.5f);
        double updateCpu = 0.0, drawCpu = 0.0;
        long allocations = 0;
        uint64_t draws = 0;
        int measured = 0;
        for (int i = 0; i < kWarmUpFrames + frames; ++i) {
          const long allocated = Bench::Allocations();
          const double t0 = Bench::ThreadCpuSeconds();
          dialog.Update(kStep);
          const double t1 = Bench::ThreadCpuSeconds();
          const uint64_t drawsBefore = render->GetDeviceDraws();
          render->BeginFrame();
          render->BeginScene(target);
          dialog.Draw();
          render->EndScene();
          const double t2 = Bench::ThreadCpuSeconds();
          if (i >= kWarmUpFrames) {
            updateCpu += t1 - t0;
            drawCpu += t2 - t1;
            allocations += Bench::Allocations() - allocated;
            draws += render->GetDeviceDraws() - drawsBefore;
            ++measured;
          }
          screen.mGl->ReadPixels(target->GetDeviceTexture(), 0, 0, 1, 1, pixel);
        }
        measured = std::max(measured, 1);
        const double perUpdate = updateCpu / measured * 1e3, perDraw = drawCpu / measured * 1e3;
        const double perDraws = static_cast<double>(draws) / measured;
        const double perAllocations = static_cast<double>(allocations) / measured;
        std::printf("%4zu  %3d  %15.3f  %13.3f  %16.1f  %17.2f\n", dialog.mItems[static_cast<std::size_t>(tab)].size(),
                    tab, perUpdate, perDraw, perDraws, perAllocations);
        good = good && perUpdate + perDraw <= 0.5 && perDraws <= 40.0 && allocations == 0;
      }
    }
  }
  return good ? 0 : 1;
}
