#pragma once
// The map shop, opened by the map over the whole screen. Until its shelves
// come, opening it goes straight back to the map, as its OK button does.
#include "game/util/Blank.h"

class MapShopGui : public Blank {
 public:
  void Load() override {}
  void Start() override {}
  bool Update(Real) override { return true; }
  void Draw() override {}
  // Enabling it closes it again at once and starts the map afresh.
  void SetEnabled(bool en) override;
};
