#pragma once
// The fourth farm: a winding river and birds.
#include "game/game/Background.h"

class Bk04 : public Background {
 public:
  ~Bk04() override;
  void Load() override;
  bool Update(Real eltime) override;
  void Draw() override;
};
