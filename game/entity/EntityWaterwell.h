#pragma once
// The water well, where gardeners draw buckets for the beds.
// A stand-in until its own issue lands: it keeps what the level loader
// sets, shows its bucket queue (without the free buckets a level starts
// with), draws nothing and saves the base record.
#include <cstdint>

#include "game/entity/Entity.h"
#include "game/entity/EntityTaskManager.h"

class EntityWaterwell : public Entity {
 public:
  EntityWaterwell() {
    SetType(14);
    if (EntityTaskManager* queues = EntityTaskManager::Instance()) queues->Register(this);
  }

  void Start() override {
    mUpgrade = 0;
    mCapacity = 3;
    mIconPos = Orvik::Vector2(mPos.x - 22.0f, mPos.y + 18.0f);
    TakeCost(mTypeCode);
  }

  bool Update(Real) override { return true; }
  void Draw() override {}
  void ChangeGui() override {}
  void OnPanelButton() override {}
};
