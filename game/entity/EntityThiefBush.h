#pragma once
// The bush a thief starts from: a marker on the field that saves the base
// record and does nothing else.
#include "game/entity/Entity.h"

class EntityThiefBush : public Entity {
 public:
  static constexpr uint8_t kKind = 155;

  bool Update(Real) override { return true; }
  void Draw() override {}
  void ChangeGui() override {}
  void OnPanelButton() override {}
};
