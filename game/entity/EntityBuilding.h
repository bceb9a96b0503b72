#pragma once
// A production building on a plot four cells wide, with its worker.
// A stand-in until its own issue lands: it keeps what the level loader
// sets, draws nothing and saves the base record.
#include <cstdint>

#include "game/entity/Entity.h"

class EntityBuilding : public Entity {
 public:
  EntityBuilding() = default;

  bool Update(Real) override { return true; }
  void Draw() override {}
  void ChangeGui() override {}
  void OnPanelButton() override {}

  uint8_t mForSale = 0;  // the plot must be bought first
};
