#pragma once
// The first farm: a windmill whose three sails turn, a stream under the
// picture, pale birds.
#include "game/game/Background.h"

class Bk01 : public Background {
 public:
  ~Bk01() override;
  void Load() override;
  bool Update(Real eltime) override;
  void Draw() override;

  static constexpr float kSailSpeed = 0.1f;  // radians per second

  // In load order; drawn third, first, second.
  Orvik::Mesh* mSails[3] = {};
};
