#pragma once
// The second farm: sky and picture only.
#include "game/game/Background.h"

class Bk02 : public Background {
 public:
  ~Bk02() override;
  void Load() override;
  bool Update(Real eltime) override;
  void Draw() override;
};
