#pragma once
// A garden of two beds with its gardener (the worker link).
// A stand-in until its own issue lands: it keeps what the level loader
// sets, draws nothing and saves the base record.
#include <cstdint>

#include "game/entity/Entity.h"

class EntityGarden : public Entity {
 public:
  EntityGarden() { SetType(5); }

  bool Update(Real) override { return true; }
  void Draw() override {}
  void ChangeGui() override {}
  void OnPanelButton() override {}

  uint8_t mForSale = 0;  // the plot must be bought first
};
