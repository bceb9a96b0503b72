#pragma once
// The buyers' entry (type 2) or exit (type 3) arrow: where buyers appear and leave.
// A stand-in until its own issue lands: it keeps what the level loader
// sets, draws nothing and saves the base record.
#include <cstdint>

#include "game/entity/Entity.h"

class EntityBuyersArrow : public Entity {
 public:
  explicit EntityBuyersArrow(uint8_t type) { SetType(type); }

  bool Update(Real) override { return true; }
  void Draw() override {}
  void ChangeGui() override {}
  void OnPanelButton() override {}
};
