#pragma once
// The bush a thief starts from: a marker on the field and one more place
// the thieves walk to, with nothing to steal. It saves the base record and
// does nothing else.
#include "game/entity/Entity.h"
#include "game/records/TypeEntity.h"

class EntityThiefBush : public Entity {
 public:
  EntityThiefBush() { SetType(TE_THIEF_BUSH); }

  void Start() override {}
  bool Update(Real) override { return false; }
  void Draw() override {}
  void ChangeGui() override {}
  void OnPanelButton() override {}
};
