// Demo levels 7 and 9 with every worker busy, on a fixed 1/60 s step,
// headless: every building always has an order and its inputs in the
// storehouse, whose products are taken away as they come; every garden
// always has carrot seeds ordered and every well a bucket. For 60 s of game
// time each it prints the main thread's processor time per frame for the
// update of the characters and the farm objects and for recording their
// draw (into the render texture), and the C++ allocations per frame once
// 240 frames have run, which must be 0.
//
//   build/bench/bench_pers_workers [seconds]
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <new>
#include <vector>

#include "bench/support/BenchMeasure.h"
#include "bench/support/BenchScreen.h"
#include "engine/file/FileSysManager.h"
#include "engine/log/LogManager.h"
#include "engine/particle/ParticleManager.h"
#include "engine/platform/GlGraphicsDevice.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkeletonManager.h"
#include "engine/render/SpriteManager.h"
#include "engine/render/TextureManager.h"
#include "game/entity/BuildingKind.h"
#include "game/entity/EntityBuilding.h"
#include "game/entity/EntityGarden.h"
#include "game/entity/EntityManager.h"
#include "game/entity/EntityStorehouse.h"
#include "game/entity/EntityWaterwell.h"
#include "game/entity/Plant.h"
#include "game/game/FrameSequences.h"
#include "game/game/Level.h"
#include "game/game/LevelTaskInfo.h"
#include "game/pers/PersAnimationManager.h"
#include "game/pers/PersManager.h"
#include "game/pers/PersRunBoy.h"
#include "game/records/TableCost.h"
#include "tests/support/LevelBuild.h"

namespace {

// Frames played on each level before any are counted: 240 / 60 = 4 s of game time, in which
// containers can reach their full size, so that their growth does not spoil the zero-allocation
// figure.
constexpr int kWarmUpFrames = 240;
constexpr float kStep = 1.0f / 60.0f;

// Keeps every worker busy; nothing here allocates once the storehouse's
// and the queues' vectors have grown.
void Feed(Level& level) {
  EntityManager& entities = *level.mEntityManager;
  EntityStorehouse* store = level.GetStorehouse();
  // A level without a storehouse is left unfed, since all the supplies below go through it.
  if (!store) return;
  // Set afresh on every frame, so whatever a frame spends never adds up over a long run.
  level.mTaskInfo->mMoney = 100000;
  for (auto& [kind, entity] : entities.mEntities) {
    if (auto* building = dynamic_cast<EntityBuilding*>(entity)) {
      const BuildingKind* info = building->GetKind();
      // The worker is used right below, so a building without one has to be passed over here.
      if (!info || building->mForSale || !building->mWorker) continue;
      if (!building->mWorker->mIsActive) building->mWorker->SetActive(true);
      // The product leaves before the inputs are topped up, so that finished goods do not fill the
      // store from frame to frame.
      store->mCells.RemoveItem(info->firstProduct);
      const uint8_t input = PersRunBoy::InputGood(kind);
      // A code of 0 means there is no such input. The others are put in only when the store has
      // none, so a steady supply does not make the stock grow.
      for (uint8_t good : {input, info->fairyInputs[0], info->fairyInputs[1]})
        if (good != 0 && !store->mCells.HasItem(good)) store->mCells.PutItem(good);
      // Ordering only into an empty queue keeps the building supplied with work while the queue
      // stays short.
      if (building->mOrders.empty()) building->AddOrder(info->firstProduct);
    } else if (auto* garden = dynamic_cast<EntityGarden*>(entity)) {
      if (garden->mForSale || !garden->mWorker) continue;
      if (!garden->mWorker->mIsActive) garden->mWorker->SetActive(true);
      // Both ends of the range are included: every crop is cleared out, though only the first is
      // ordered below.
      for (uint8_t crop = EntityGarden::kFirstSeed; crop <= EntityGarden::kLastSeed; ++crop)
        store->mCells.RemoveItem(crop);
      if (garden->mOrders.empty()) garden->AddOrder(EntityGarden::kFirstSeed);
    } else if (auto* well = dynamic_cast<EntityWaterwell*>(entity)) {
      // Wells are not asked for a worker or whether they are for sale; an empty queue is enough.
      if (well->mOrders.empty()) well->AddOrder(EntityWaterwell::kWater1);
    }
  }
}

// Sums over the measured frames of one level, in seconds; the caller divides them by the number of
// frames.
struct Figures {
  double update = 0.0;
  double draw = 0.0;
  long allocations = 0;
  // Stays 0 when the level does not load. The caller takes that as failure and so never divides by
  // it.
  int frames = 0;
  // Counted once, after the last frame: the characters that are active and have a home at that
  // moment.
  int workers = 0;
};

// Plays one level from a fresh Level object. A single lambda runs both the warm-up and the
// measured frames, so the two do the same work and differ only in whether the figures are added
// up.
Figures Play(uint16_t number, int frames, Orvik::RenderSystem& render, Orvik::Texture* target,
             Orvik::Platform::GraphicsDevice& gl) {
  Figures out;
  Level level;
  if (!level.Load(number)) return out;
  TestSupport::StartLevel(level);
  PersManager& characters = *level.mPersManager;
  EntityManager& entities = *level.mEntityManager;
  std::vector<uint8_t> pixel;
  auto frame = [&](bool measured) {
    // Stands before both the allocation count and the clock, so the feeding itself is in neither
    // figure.
    Feed(level);
    const long allocated = Bench::Allocations();
    const double t0 = Bench::ThreadCpuSeconds();
    entities.Update(kStep);
    characters.Update(kStep);
    const double t1 = Bench::ThreadCpuSeconds();
    render.BeginFrame();
    render.BeginScene(target);
    // Both managers draw within each pass, so the second pass of the entities comes after the
    // first pass of the characters.
    for (uint16_t pass = 0; pass < 2; ++pass) {
      entities.mDrawPass = pass;
      entities.Draw();
      characters.mDrawPass = pass;
      characters.Draw();
    }
    // The bubbles come after both passes, and so over everything drawn in them.
    for (const auto& pers : characters.mPersList)
      if (pers->mIsActive) pers->DrawDream();
    render.EndScene();
    const double t2 = Bench::ThreadCpuSeconds();
    if (measured) {
      out.update += t1 - t0;
      out.draw += t2 - t1;
      // Covers the update and the draw together, but not the feeding before them or the read-back
      // after them.
      out.allocations += Bench::Allocations() - allocated;
    }
    // Asks for one pixel of the finished picture, outside the timed stretch.
    gl.ReadPixels(target->GetDeviceTexture(), 0, 0, 1, 1, pixel);
  };
  for (int i = 0; i < kWarmUpFrames; ++i) frame(false);
  for (int i = 0; i < frames; ++i) frame(true);
  out.frames = frames;
  for (const auto& pers : characters.mPersList)
    if (pers->mIsActive && pers->mHome) ++out.workers;
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  // Text that is no number reads as 0 and is raised to 1, which gives 60 frames, so the frame
  // count is never zero.
  const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
  const int frames = seconds * 60;
  BenchScreen screen("bench workers");
  if (!screen.Ready()) return 1;
  Orvik::Platform::GraphicsDevice* gl = screen.mGl;
  Orvik::RenderSystem* render = screen.mRender.get();
  bool clean = true;
  {
    // The managers live in an inner block so that they are destroyed before the screen outside it,
    // whose render system they work with.
    Orvik::SpriteManager sprites;
    Orvik::SkeletonManager skeletons;
    Orvik::ParticleManager particles;
    PersAnimationManager sets;
    TableCost costs;
    // Paired with the call that frees the sequences after the loop; both levels are played between
    // the two.
    InitFrameSequences();
    Orvik::Texture* target = render->mTextureManager->CreateRenderTexture("RenderTexture");
    for (uint16_t number : {uint16_t{7}, uint16_t{9}}) {
      const Figures f = Play(number, frames, *render, target, *gl);
      if (f.frames == 0) {
        std::fprintf(stderr, "level %u did not load\n", unsigned(number));
        return 1;
      }
      std::printf("level %u                %d workers busy, %d frames\n", unsigned(number), f.workers, f.frames);
      std::printf("  update CPU           %.3f ms per frame (goal: at most 0.3)\n", f.update / f.frames * 1e3);
      std::printf("  draw recording CPU   %.3f ms per frame\n", f.draw / f.frames * 1e3);
      std::printf("  allocations          %ld in %d frames (must be 0)\n", f.allocations, f.frames);
      // One allocation on either level is enough to make the program return 1.
      clean = clean && f.allocations == 0;
    }
    FreeFrameSequences();
  }
  return clean ? 0 : 1;
}
