#pragma once
// A garden of two beds with its gardener (the worker link).
// A stand-in until its own issue lands: it keeps what the level loader
// sets, takes its cost record, shows its seed queue, draws nothing and
// saves the base record.
#include <algorithm>
#include <cstdint>

#include "game/entity/Entity.h"
#include "game/entity/EntityTaskManager.h"

class EntityGarden : public Entity {
 public:
  EntityGarden() {
    SetType(5);
    if (EntityTaskManager* queues = EntityTaskManager::Instance()) queues->Register(this);
  }

  // The level the file placed it at stays.
  void Start() override {
    mCapacity = static_cast<uint8_t>(std::min<int>(mUpgrade + 1, kMaxOrders));
    mIconPos = Orvik::Vector2(mPos.x - 56.0f, mPos.y + 18.0f);
    TakeCost(mTypeCode);
  }

  bool Update(Real) override { return true; }
  void Draw() override {}
  void ChangeGui() override {}
  void OnPanelButton() override {}

  uint8_t mForSale = 0;  // the plot must be bought first
};
