#pragma once
// The first farm: three windmills whose sails turn, a stream under the
// picture, pale birds.
#include "engine/util/Vector2.h"
#include "game/game/Background.h"

class Bk01 : public Background {
 public:
  ~Bk01() override;
  void Load() override;
  bool Update(Real eltime) override;
  void Draw() override;

  static constexpr float kSailSpeed = 0.1f;  // radians per second

  // The point sail i (in load order) turns about, on its tower's top.
  static Orvik::Vector2 SailHub(int i);

  // In load order; drawn third, first, second.
  Orvik::Mesh* mSails[3] = {};
};
