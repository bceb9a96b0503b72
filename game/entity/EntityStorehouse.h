#pragma once
// The storehouse: the goods the workers bring and the buyers' goods wait here.
// A stand-in until its own issue lands: it keeps what the level loader
// sets, draws nothing and saves the base record.
#include <cstdint>

#include "game/entity/Entity.h"

class EntityStorehouse : public Entity {
 public:
  EntityStorehouse() { SetType(10); }

  bool Update(Real) override { return true; }
  void Draw() override {}
  void ChangeGui() override {}
  void OnPanelButton() override {}
};
