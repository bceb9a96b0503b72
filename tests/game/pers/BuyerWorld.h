#pragma once
// Buyers in a level: the level's shell keeps a portrait strip of its own,
// so the character manager dispatches by the strip's cursor as in the
// game, and the level steps on a fixed time step.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/particle/ParticleManager.h"
#include "engine/render/SkeletonManager.h"
#include "engine/util/Random.h"
#include "game/entity/EntityManager.h"
#include "game/entity/EntityShop.h"
#include "game/game/FrameSequences.h"
#include "game/game/GameParticleManager.h"
#include "game/game/Level.h"
#include "game/game/LevelShell.h"
#include "game/game/LevelTaskInfo.h"
#include "game/gui/GamePanelPers.h"
#include "game/pers/PersAnimationManager.h"
#include "game/pers/PersManager.h"
#include "game/pers/PersRunBuyer.h"
#include "game/records/TableCost.h"
#include "game/records/TypeEntity.h"
#include "tests/engine/gui/FontWorld.h"
#include "tests/game/pers/PersWorld.h"

namespace BuyerTests {

constexpr float kStep = 1.0f / 60.0f;
constexpr uint8_t kTomato = 85;
constexpr uint8_t kCarrot = 84;

// The strip the HUD would keep, without the HUD.
class StripShell : public LevelShell {
 public:
  StripShell() {
    mStrip.Reset();
    SetLevelShell(this);
  }
  ~StripShell() override { SetLevelShell(nullptr); }
  void ClearBuyerStrip() override { mStrip.Clear(); }
  void AddBuyerToStrip(uint8_t kind) override { mStrip.AddBuyer(kind); }
  bool GetNextBuyerKind(uint8_t& kind) const override { return mStrip.GetNextKind(kind); }
  // The slide's end at once: nobody runs the HUD here.
  void SlideBuyerStrip() override {
    mStrip.Advance();
    ++mSlides;
  }

  GamePanelPers mStrip;
  int mSlides = 0;
};

// A level of the demo data or one built in memory, loaded with its
// characters, its clock for the stops fixed.
class BuyerWorld {
 public:
  BuyerWorld() {
    mFonts.mWorld.mFiles.AddSearchPath(std::filesystem::path(MEDIA_DIR).string());
    InitFrameSequences();
    Orvik::FixRandClock(1000);
    mEffects.Load();
  }
  ~BuyerWorld() {
    mLevel.reset();
    Orvik::FixRandClock(-1);
    FreeFrameSequences();
  }

  Level& Open(uint16_t number) {
    mLevel.reset();
    mLevel = std::make_unique<Level>();
    EXPECT_TRUE(mLevel->Load(number));
    Start();
    return *mLevel;
  }
  // The demo field; with a kind, all nine buyers are of it.
  Level& Build(uint8_t kind) {
    LevelFile file = PersTests::File();
    file.mBuyers.assign(9, static_cast<uint8_t>(kind - 138));
    return Build(file);
  }
  Level& Build(const LevelFile& file = PersTests::File()) {
    mLevel.reset();
    mLevel = std::make_unique<Level>();
    mLevel->Build(1, file);
    Start();
    return *mLevel;
  }

  PersManager& Characters() { return *mLevel->mPersManager; }
  EntityShop& Shop() { return *mLevel->GetShop(); }
  PersRunBuyer& Buyer(uint16_t id) { return *Characters().mBuyersPersList.at(id); }
  // Opens every shelf cell and puts the goods on them.
  void Stock(const std::vector<uint8_t>& goods) {
    EntityShop& shop = Shop();
    shop.mRightCost.mBought = 1;
    shop.mLeftShelfLevel = 2;
    shop.mRightShelfLevel = 2;
    shop.UpdateShelfUsable();
    for (uint8_t good : goods) EXPECT_TRUE(shop.mCells.PutItem(good));
  }
  // Steps the level until the test holds; false after the seconds.
  bool Until(const std::function<bool()>& done, float seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds / kStep); ++frame) {
      if (done()) return true;
      mLevel->Update(kStep);
    }
    return done();
  }
  void Run(float seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds / kStep); ++frame) mLevel->Update(kStep);
  }

  StripShell mShell;
  TestSupport::FontWorld mFonts;
  Orvik::SkeletonManager mSkeletons;
  Orvik::ParticleManager mParticles;
  PersAnimationManager mSets;
  TableCost mCosts;
  GameParticleManager mEffects;
  std::unique_ptr<Level> mLevel;

 private:
  void Start() {
    mLevel->mEntityManager->Load();
    mLevel->mPersManager->Load();
    mLevel->Begin();
    mShell.mStrip.Reset();
  }
};

inline IJ CellOf(const Pers& pers) {
  IJ cell;
  pers.GetIJ(cell.i, cell.j);
  return cell;
}

}  // namespace BuyerTests
