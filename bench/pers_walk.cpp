// A hundred walking characters of the demo data on a field on a fixed
// 1/60 s step, headless. Sixty loop round it: down a rope and up a ladder,
// down the ladder and up a teleport, down the teleport and up the rope,
// each planning its next way when it arrives, every one with a thought
// bubble. Forty are buyers sent in at the entry arrow again as soon as they
// are out: they queue, move up, are refused at the empty shop and leave. Prints the
// main thread's processor time per frame for the update (the character
// manager's: walks, the draw order, the teleport flashes) and for the draw
// (both passes and the bubbles, into the render texture), the ways planned
// per second, the time for all hundred to plan at once, and the C++
// allocations per frame once 240 frames have run, which must be 0.
//
//   build/bench/bench_pers_walk [frames]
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
#include "game/game/FieldGrid.h"
#include "game/game/Level.h"
#include "game/game/LevelFile.h"
#include "game/pers/PersAnimationManager.h"
#include "game/pers/PersManager.h"
#include "game/pers/PersRun.h"
#include "game/pers/PersRunBuyer.h"
#include "game/records/TableCost.h"
#include "game/records/TypeEntity.h"
#include "tests/support/LevelBuild.h"

namespace {

constexpr int kWalkers = 60;
constexpr int kBuyers = 40;
constexpr int kWarmUpFrames = 240;
constexpr float kStep = 1.0f / 60.0f;
constexpr int kUpper = 11;
constexpr int kLower = 19;

// The upper floor's three parts and the way between them.
const IJ kGoals[] = {{0, kUpper}, {8, kUpper}, {15, kUpper}};

void Put(LevelFile::Grid& grid, int column, int row, uint16_t code) { grid[CellIndex(column, row)] = code; }

void Column(LevelFile& file, int column, uint16_t top, uint16_t middle, uint16_t bottom) {
  for (int row = kUpper; row <= kLower; ++row) {
    Put(file.mObjects, column, row, TE_ROPE);
    Put(file.mGround, column, row, row == kUpper ? top : row == kLower ? bottom : middle);
  }
}

// Upper floor in three parts (columns 0..2, 6..9, 13..15) over a whole
// lower floor; a rope down column 2, a ladder down 6, a teleport down 13.
LevelFile Field() {
  LevelFile file;
  file.mMoney = 1000;
  file.mGoals[0] = LevelFile::Goal{20, 5000};
  for (uint8_t buyer = 1; buyer <= 9; ++buyer) file.mBuyers.push_back(buyer);
  for (int column = 0; column < kFieldColumns; ++column) {
    const bool gap = (column >= 3 && column <= 5) || (column >= 10 && column <= 12);
    if (!gap) Put(file.mGround, column, kUpper, 2);
    Put(file.mGround, column, kLower, 2);
  }
  Column(file, 2, 72, 40, 66);
  Column(file, 6, 70, 86, 146);
  Column(file, 13, 69, 85, 145);
  Put(file.mObjects, 0, kLower, TE_BUYERS_ENTRY);
  Put(file.mObjects, 1, kLower, TE_STOREHOUSE);
  Put(file.mObjects, 3, kLower, TE_SHOP);
  Put(file.mObjects, 4, kLower, TE_SHOP);
  for (int place = 0; place < 5; ++place)
    Put(file.mObjects, 7 + place, kLower, static_cast<uint16_t>(TE_BUYERS_QUEUE1 + place));
  Put(file.mObjects, 15, kLower, TE_BUYERS_EXIT);
  return file;
}

// Walks from goal to goal for ever, planning the next way on arrival.
class LoopWalker : public PersRun {
 public:
  explicit LoopWalker(int index) : PersRun(TE_WORKER_BOY), mGoal(index % 3) {
    mKind = TE_JUICER;
    mAnimatedList.push_back(new PersAnimatedManager(TE_WORKER_BOY, "boy_normal_list.lua", &mPos));
    Load();
    SetActive(true);
    const IJ start = kGoals[(mGoal + 2) % 3];
    SetIJ(start.i, start.j);
    SetFrameIndexDream(index % 38);
    mCarriedGood = index % 2 ? 84 : 0;
  }
  bool Plan() {
    ++sPlans;
    const IJ goal = kGoals[mGoal];
    return GoTo(TargetCell{goal.i, goal.j, nullptr}, 0);
  }
  void EndPathAnimation(int32_t, int32_t) override {
    mGoal = (mGoal + 1) % 3;
    Plan();
  }
  static long sPlans;

 private:
  int mGoal;
};

long LoopWalker::sPlans = 0;

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 600;
  BenchScreen screen("bench characters");
  if (!screen.Ready()) return 1;
  Orvik::Platform::GraphicsDevice* gl = screen.mGl;
  Orvik::RenderSystem* render = screen.mRender.get();
  long perFrame = 0;
  {
    Orvik::SpriteManager sprites;
    Orvik::SkeletonManager skeletons;
    Orvik::ParticleManager particles;
    PersAnimationManager sets;
    TableCost costs;
    Orvik::Texture* target = render->mTextureManager->CreateRenderTexture("RenderTexture");
    Level level;
    level.Build(1, Field());
    TestSupport::StartLevel(level, {.objects = false});
    PersManager& characters = *level.mPersManager;
    std::vector<LoopWalker*> walkers;
    for (int k = 0; k < kWalkers; ++k) {
      auto walker = std::make_unique<LoopWalker>(k);
      walkers.push_back(walker.get());
      characters.mPersList.push_back(std::move(walker));
    }

    // The level's nine buyers and more of the same kinds.
    std::vector<PersRunBuyer*> buyers;
    while (characters.mBuyersPersList.size() < static_cast<std::size_t>(kBuyers))
      characters.AddPers(static_cast<uint8_t>(139 + characters.mBuyersPersList.size() % 9))->Load();
    for (const auto& [id, buyer] : characters.mBuyersPersList) buyers.push_back(buyer);
    // Anyone out is sent in again, as the manager sends them.
    const auto sendBuyers = [&] {
      for (PersRunBuyer* buyer : buyers) {
        if (buyer->mIsActive) continue;
        buyer->SetIJ(0, kLower);
        buyer->SetActive(true);
        buyer->SetFrameIndexDream(84);
        buyer->DoAction(0);
        buyer->mQueueIndex = static_cast<int32_t>(characters.mBuyersQue.size()) - 1;
      }
    };

    // All at once, as when every character is sent somewhere new.
    const double planStart = Bench::ThreadCpuSeconds();
    for (LoopWalker* walker : walkers) walker->Plan();
    const double planAll = Bench::ThreadCpuSeconds() - planStart;

    double updateCpu = 0.0;
    double drawCpu = 0.0;
    long allocations = 0;
    std::vector<uint8_t> pixel;
    auto frame = [&](bool measured) {
      const long allocated = Bench::Allocations();
      double t0 = Bench::ThreadCpuSeconds();
      sendBuyers();
      characters.Update(kStep);
      double t1 = Bench::ThreadCpuSeconds();
      render->BeginFrame();
      render->BeginScene(target);
      for (uint16_t pass = 0; pass < 2; ++pass) {
        characters.mDrawPass = pass;
        characters.Draw();
      }
      for (const auto& pers : characters.mPersList)
        if (pers->mIsActive) pers->DrawDream();
      render->EndScene();
      double t2 = Bench::ThreadCpuSeconds();
      if (measured) {
        updateCpu += t1 - t0;
        drawCpu += t2 - t1;
        allocations += Bench::Allocations() - allocated;
      }
      // A finished picture (the read-back itself is the benchmark's, not counted).
      gl->ReadPixels(target->GetDeviceTexture(), 0, 0, 1, 1, pixel);
    };
    for (int i = 0; i < kWarmUpFrames; ++i) frame(false);
    const long plansBefore = LoopWalker::sPlans;
    for (int i = 0; i < frames; ++i) frame(true);
    const double seconds = frames * kStep;
    perFrame = allocations / frames + (allocations % frames ? 1 : 0);
    int queueing = 0;
    for (PersRunBuyer* buyer : buyers) queueing += buyer->mQueueIndex >= 0;
    std::printf("characters             %d walkers, %d buyers (%d in the queue), %zu flashes kept\n", kWalkers,
                kBuyers, queueing, characters.mParticleQueue.size());
    std::printf("frames                 %d\n", frames);
    std::printf("update CPU             %.3f ms per frame (goal: at most 0.4)\n", updateCpu / frames * 1e3);
    std::printf("draw CPU               %.3f ms per frame (goal: at most 0.6)\n", drawCpu / frames * 1e3);
    std::printf("ways planned           %.1f per second\n", (LoopWalker::sPlans - plansBefore) / seconds);
    std::printf("all plan at once       %.3f ms (goal: at most 3)\n", planAll * 1e3);
    std::printf("allocations            %ld in %d frames (must be 0)\n", allocations, frames);
    characters.mPersList.clear();
  }
  return perFrame == 0 ? 0 : 1;
}
