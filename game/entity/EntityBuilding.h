#pragma once
// A production building on a plot four cells wide, with its worker.
// A stand-in until its own issue lands: it keeps what the level loader
// sets, takes its cost record, shows its order queue, draws nothing and
// saves the base record.
#include <algorithm>
#include <cstdint>

#include "game/entity/Entity.h"
#include "game/entity/EntityTaskManager.h"

class EntityBuilding : public Entity {
 public:
  EntityBuilding() = default;

  // One order slot at level 0, three at level 1, five at level 2.
  void SetCurrentUpgrade(uint16_t level) override {
    mUpgrade = level;
    mCapacity = static_cast<uint8_t>(2 * std::min<uint16_t>(level, 2) + 1);
  }
  // The level the file placed it at stays.
  void Start() override {
    if (mUpgrade == 0) mCapacity = 1;
    mIconPos = Orvik::Vector2(mPos.x - 120.0f, mPos.y + 18.0f);
    TakeCost(mTypeCode);
    if (EntityTaskManager* queues = EntityTaskManager::Instance()) queues->Register(this);
    if (mDoorSide > 1) mDoorSide = mCol > 8 ? 1 : 0;
  }

  bool Update(Real) override { return true; }
  void Draw() override {}
  void ChangeGui() override {}
  void OnPanelButton() override {}

  uint8_t mForSale = 0;  // the plot must be bought first
};
