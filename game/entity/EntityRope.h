#pragma once
// The level's one rope object: the anchor points where ropes may be built.
// A stand-in until its own issue lands: it keeps the points the level
// loader finds, draws nothing and saves the base record.
#include <vector>

#include "game/entity/Entity.h"

class EntityRope : public Entity {
 public:
  struct RopeTable {
    float x = 0.0f;
    float y = 0.0f;
    uint8_t arrow = 0;
  };

  EntityRope() { SetType(1); }

  bool Update(Real) override { return true; }
  void Draw() override {}
  void ChangeGui() override {}
  void OnPanelButton() override {}

  std::vector<RopeTable> mPoints;
};
