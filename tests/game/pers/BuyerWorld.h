#pragma once
// Buyers in a level: the level's shell keeps a portrait strip of its own,
// so the character manager dispatches by the strip's cursor as in the
// game, and the level steps on a fixed time step.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/util/Random.h"
#include "game/entity/EntityShop.h"
#include "game/game/GameParticleManager.h"
#include "game/game/Level.h"
#include "game/game/LevelShell.h"
#include "game/game/LevelTaskInfo.h"
#include "game/gui/GamePanelPers.h"
#include "game/pers/PersManager.h"
#include "game/pers/PersRunBuyer.h"
#include "game/records/TypeEntity.h"
#include "tests/game/pers/PersWorld.h"
#include "tests/support/LevelWorld.h"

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
class BuyerWorld : public TestSupport::LevelWorld {
 public:
  BuyerWorld() {
    Orvik::FixRandClock(1000);
    mEffects.Load();
  }
  ~BuyerWorld() {
    mLevel.reset();
    Orvik::FixRandClock(-1);
  }

  // Null when the level does not load.
  Level* Open(uint16_t number) {
    Level* level = LevelWorld::Open(number);
    mShell.mStrip.Reset();
    return level;
  }
  // The demo field; with a kind, all nine buyers are of it.
  Level& Build(uint8_t kind) {
    LevelFile file = PersTests::File();
    file.mBuyers.assign(9, static_cast<uint8_t>(kind - 138));
    return Build(file);
  }
  Level& Build(const LevelFile& file = PersTests::File()) {
    LevelWorld::Build(file);
    mShell.mStrip.Reset();
    return *mLevel;
  }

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
  bool Until(const std::function<bool()>& done, float seconds) { return RunUntil(done, seconds) >= 0.0f; }

  StripShell mShell;
  GameParticleManager mEffects;
};

inline IJ CellOf(const Pers& pers) {
  IJ cell;
  pers.GetIJ(cell.i, cell.j);
  return cell;
}

}  // namespace BuyerTests
