// Demo levels 7 and 9 played with every worker kept busy, saved the moment
// a worker is in the middle of an errand (carrying, inside his building,
// picking, on a climb), continued from the save and saved again: the level
// gives the same bytes, so a player who leaves mid-errand finds his workers
// where they were.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
#include "engine/particle/ParticleManager.h"
#include "engine/render/SkeletonManager.h"
#include "engine/util/Random.h"
#include "game/entity/EntityBuilding.h"
#include "game/entity/EntityGarden.h"
#include "game/entity/EntityManager.h"
#include "game/entity/EntityStorehouse.h"
#include "game/entity/EntityWaterwell.h"
#include "game/game/FrameSequences.h"
#include "game/game/Level.h"
#include "game/game/LevelTaskInfo.h"
#include "game/pers/PersAnimationManager.h"
#include "game/pers/PersManager.h"
#include "game/pers/PersRunBoy.h"
#include "game/pers/PersRunGardener.h"
#include "game/records/SaveLoadManager.h"
#include "game/records/TableCost.h"
#include "game/records/TypeEntity.h"
#include "tests/support/LevelWorld.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr float kStep = 1.0f / 60.0f;
constexpr int kFrameLimit = 60 * 240;

bool Climbing(const Pers& pers) {
  const std::string_view name = pers.CurrentAnimation();
  return name.starts_with("moveup") || name.starts_with("movedown");
}

struct Moment {
  const char* name;
  uint16_t level;
  std::function<bool(const Pers&)> caught;
};

const Moment kMoments[] = {
    {"Lev07BoyCarrying", 7,
     [](const Pers& p) { return p.mTypeCode == TE_WORKER_BOY && p.mCarriedGood != 0 && p.IsBusy() && !Climbing(p); }},
    {"Lev07BoyInside", 7,
     [](const Pers& p) { return p.mTypeCode == TE_WORKER_BOY && p.mHome && p.mHome->mWorkerInside; }},
    {"Lev07BoyClimbing", 7, [](const Pers& p) { return p.mTypeCode == TE_WORKER_BOY && Climbing(p); }},
    {"Lev09GardenerPicking", 9,
     [](const Pers& p) {
       const auto* man = dynamic_cast<const PersRunGardener*>(&p);
       return man && man->mWorkState == PersRunGardener::kPicking;
     }},
    {"Lev09GardenerWithABucket", 9,
     [](const Pers& p) { return p.mTypeCode == TE_GARDENER && p.mCarriedGood != 0 && p.IsBusy(); }},
};

class ErrandSave : public testing::TestWithParam<Moment>, protected TestSupport::LevelWorld {
 protected:
  void Open(uint16_t number) { ASSERT_NE(LevelWorld::Open(number), nullptr); }

  // What a busy player does: hires every worker, keeps an order at every
  // workplace and buys each boy's input when the storehouse has none. The
  // money stays below every goal, so the level is never won.
  void Tend() {
    mLevel->mTaskInfo->mMoney = 2000;
    EntityStorehouse* house = mLevel->GetStorehouse();
    ASSERT_NE(house, nullptr);
    for (const auto& [kind, entity] : mLevel->mEntityManager->mEntities) {
      if (auto* garden = dynamic_cast<EntityGarden*>(entity)) {
        garden->OnPanelElement("CHAR_BUY");
        if (garden->mOrders.empty()) garden->OnPanelElement("GARDEN_TASK1");
      } else if (auto* building = dynamic_cast<EntityBuilding*>(entity)) {
        building->OnPanelElement("CHAR_BUY");
        if (building->mOrders.empty()) building->OnPanelElement("BUILDING_TASK1");
        const uint8_t input = PersRunBoy::InputGood(kind);
        if (input != 0 && !house->mCells.HasItem(input)) house->mCells.PutItem(input);
      } else if (auto* well = dynamic_cast<EntityWaterwell*>(entity)) {
        if (well->mOrders.empty()) well->OnPanelElement("WAT_TASK1");
      }
    }
  }

  const Pers* Caught(const Moment& moment) const {
    for (const auto& pers : mLevel->mPersManager->mPersList)
      if (pers->mIsActive && moment.caught(*pers)) return pers.get();
    return nullptr;
  }

  Bytes Save() const {
    Orvik::BinaryWriter writer;
    mLevel->mSaveLoadManager->SaveAll(writer);
    return writer.Bytes();
  }

  // A fresh level of the same number continued from the bytes.
  void Continue(uint16_t number, const Bytes& saved) {
    Open(number);
    Orvik::BinaryReader reader(saved.data(), saved.size());
    ASSERT_TRUE(mLevel->mSaveLoadManager->LoadAll(reader));
    EXPECT_TRUE(reader.AtEnd());
  }

};

TEST_P(ErrandSave, ContinuedFromTheSaveTheLevelSavesTheSameBytes) {
  const Moment& moment = GetParam();
  Orvik::SeedRand(1);
  Open(moment.level);
  int frame = 0;
  for (; frame < kFrameLimit && !Caught(moment); ++frame) {
    if (frame % 60 == 0) Tend();
    mLevel->Update(kStep);
  }
  ASSERT_LT(frame, kFrameLimit) << moment.name << " never happened in " << kFrameLimit / 60 << " s";
  const Bytes first = Save();

  // A continued character starts his animation again, so the save after
  // reading back is the one that must hold from then on.
  Continue(moment.level, first);
  const Bytes second = Save();
  ASSERT_EQ(second.size(), first.size());
  Continue(moment.level, second);
  EXPECT_NE(Caught(moment), nullptr) << "the continued level has its worker " << moment.name;
  EXPECT_EQ(Save(), second);
  EXPECT_EQ(Reports().Count(), 0u) << FirstReport();
}

void PrintTo(const Moment& moment, std::ostream* out) { *out << moment.name; }

INSTANTIATE_TEST_SUITE_P(MidErrand, ErrandSave, testing::ValuesIn(kMoments),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
