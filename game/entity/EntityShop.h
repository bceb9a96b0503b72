#pragma once
// The shop: its stall of two cells, its shelves and its seller.
// A stand-in until its own issue lands: it keeps what the level loader
// sets, draws nothing and saves an empty record (the shop's record has no
// base part).
#include "game/entity/Entity.h"

class EntityShop : public Entity {
 public:
  EntityShop() { SetType(17); }

  bool Update(Real) override { return true; }
  void Draw() override {}
  void ChangeGui() override {}
  void OnPanelButton() override {}
  void Save(Orvik::BinaryWriter&) override {}
  void Load(Orvik::BinaryReader&) override {}
  using Entity::Load;
};
