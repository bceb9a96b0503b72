#pragma once
// The water well, where gardeners draw buckets for the beds.
// A stand-in until its own issue lands: it keeps what the level loader
// sets, draws nothing and saves the base record.
#include <cstdint>

#include "game/entity/Entity.h"

class EntityWaterwell : public Entity {
 public:
  EntityWaterwell() { SetType(14); }

  bool Update(Real) override { return true; }
  void Draw() override {}
  void ChangeGui() override {}
  void OnPanelButton() override {}
};
