#pragma once
// The storehouse: the goods the workers bring and the buyers' goods wait here.
// A stand-in until its own issue lands: it keeps what the level loader
// sets, keeps its twelve store cells (all open, not saved yet) running,
// draws nothing and saves the base record.
#include <cstdint>

#include "game/entity/Entity.h"
#include "game/entity/StoreCellManager.h"

class EntityStorehouse : public Entity {
 public:
  EntityStorehouse() {
    SetType(10);
    mShelf.SetGrid(3, 4);
  }

  bool Update(Real eltime) override {
    mShelf.Update(eltime);
    return true;
  }
  void Draw() override {}
  void ChangeGui() override {}
  void OnPanelButton() override {}

  StoreCellManager mShelf;
};
