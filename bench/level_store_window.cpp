// The storehouse window, headless, on a fixed 1/60 s step: a storehouse at
// its last level holding twelve kinds of goods, a shop at level 2 with both
// shelves bought and full (half the units waiting to be committed), each
// page in turn for 300 frames, the mouse resting on a waiting unit so that
// it glows. Prints the main thread's processor time per frame for the
// window's update and draw (into the render texture), the device draw calls
// and the C++ allocations per frame once 120 frames have run; goals: at most
// 0.5 ms, 40 draws and 0 allocations.
//
//   build/bench/bench_level_store_window [frames]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/support/BenchGuiWorld.h"
#include "bench/support/BenchMeasure.h"
#include "bench/support/BenchScreen.h"
#include "engine/app/InputManager.h"
#include "engine/gui/GuiContainer.h"
#include "engine/gui/GuiManager.h"
#include "engine/render/RenderSystem.h"
#include "game/entity/EntityShop.h"
#include "game/entity/EntityStorehouse.h"
#include "game/game/LevelTaskInfo.h"
#include "game/gui/StoreHouseGUI.h"
#include "game/records/SaveLoadManager.h"
#include "game/records/TableCost.h"

namespace {

constexpr int kWarmUpFrames = 120;
constexpr int kPageFrames = 300;
constexpr float kStep = 1.0f / 60.0f;
constexpr uint8_t kGoods[] = {84, 85, 86, 87, 88, 89, 92, 95, 98, 101, 104, 107};

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3600;
  BenchScreen screen("bench store window");
  if (!screen.Ready()) return 1;
  Orvik::RenderSystem* render = screen.mRender.get();
  bool ok = true;
  {
    BenchGuiWorld world(*render, kStep);
    Orvik::Texture* target = world.mTarget;
    Orvik::InputManager& input = world.mInput;
    Orvik::GuiManager& gui = world.mGui;
    TableCost costs;
    SaveLoadManager registry;
    LevelTaskInfo task;
    task.mLevel = 5;
    task.mMoney = 100000;

    EntityStorehouse house;
    house.mUpgrade = 3;
    house.UpdateUsable();
    for (uint8_t good : kGoods) house.mCells.PutItem(good);
    EntityShop shop;
    shop.mUpgrade = 2;
    shop.mRightCost.mBought = 1;
    shop.mLeftShelfLevel = 2;
    shop.mRightShelfLevel = 1;
    for (StoreCell& cell : shop.mCells.mCells) cell.mUsable = 1;
    for (int k = 0; k < 6; ++k) shop.mCells.PutItem(kGoods[k]);

    StoreHouseGUI window;
    window.Load();
    for (uint8_t good : kGoods) window.AddOffered(good);
    window.mStorehouseEntity = &house;
    window.mShopEntity = &shop;
    window.mHasLeftShelf = true;
    if (window.mStoreShop) window.mStoreShop->SetDisabled(false);

    // A page as the player leaves it: the shelf full, half of it waiting;
    // three purchases waiting in the storehouse's last row.
    auto openPage = [&](uint8_t page) {
      window.mPage = page;
      window.TakeCopies();
      window.SetPageLook();
      window.RefreshRows();
      if (page == 0) {
        while (window.PutOne(6)) {
        }
      } else {
        for (StoreCell& cell : house.mCells.mCells) cell.mGood = 0;
        for (int k = 0; k < 9; ++k) house.mCells.PutItem(kGoods[k]);
        window.TakeCopies();
        while (window.BuyOne(0)) {
        }
      }
      // The mouse on the last waiting unit.
      const bool sale = page == 0;
      const auto& copy = sale ? window.mShopCells : window.mStoreCells;
      for (std::size_t i = 0; i < copy.cells.size(); ++i) {
        if (!copy.IsPending(i)) continue;
        const Orvik::Vector2 at = sale ? window.ShopCellPoint(i, false) : window.StoreCellPoint(i);
        input.mMouseX = at.x + 30.0f;
        input.mMouseY = at.y + 30.0f;
      }
    };

    double updateCpu = 0.0, drawCpu = 0.0;
    long allocations = 0, drawAllocations = 0;
    uint64_t draws = 0;
    int measured = 0;
    std::vector<uint8_t> pixel;
    for (int i = 0; i < kWarmUpFrames + frames; ++i) {
      if (i % kPageFrames == 0) openPage(static_cast<uint8_t>((i / kPageFrames) % 2));
      const long allocated = Bench::Allocations();
      const uint64_t drawn = render->GetDeviceDraws();
      const double t0 = Bench::ThreadCpuSeconds();
      gui.ProcessInput();
      window.Update(kStep);
      gui.Update();
      const double t1 = Bench::ThreadCpuSeconds();
      const long updated = Bench::Allocations();
      render->BeginFrame();
      render->BeginScene(target);
      window.Draw();
      render->EndScene();
      const double t2 = Bench::ThreadCpuSeconds();
      // A page change rebuilds the copies and the next frame starts the
      // glow's running copy; the frames between are measured.
      if (i >= kWarmUpFrames && i % kPageFrames > 1) {
        updateCpu += t1 - t0;
        drawCpu += t2 - t1;
        allocations += Bench::Allocations() - allocated;
        drawAllocations += Bench::Allocations() - updated;
        draws += render->GetDeviceDraws() - drawn;
        ++measured;
      }
      screen.mGl->ReadPixels(target->GetDeviceTexture(), 0, 0, 1, 1, pixel);  // a finished picture
    }
    measured = std::max(measured, 1);
    const double perUpdate = updateCpu / measured * 1e3, perDraw = drawCpu / measured * 1e3;
    const double drawsPerFrame = static_cast<double>(draws) / measured;
    std::printf("frames  update ms/frame  draw ms/frame  total ms/frame  draws/frame  allocations/frame"
                "  (goals: 0.5 ms, 40, 0)\n");
    std::printf("%6d  %15.4f  %13.4f  %14.4f  %11.1f  %17.3f (%.3f drawing)\n", measured, perUpdate, perDraw,
                perUpdate + perDraw, drawsPerFrame, static_cast<double>(allocations) / measured,
                static_cast<double>(drawAllocations) / measured);
    ok = allocations == 0 && perUpdate + perDraw <= 0.5 && drawsPerFrame <= 40.0;
  }
  return ok ? 0 : 1;
}
