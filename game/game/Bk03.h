#pragma once
// The third farm: a river and a pond, a water wheel, birds and animals.
#include "engine/util/Vector2.h"
#include "game/game/Background.h"
#include "game/util/AnimatedObject.h"

class Bk03 : public Background {
 public:
  ~Bk03() override;
  void Load() override;
  bool Update(Real eltime) override;
  void Draw() override;

  static constexpr float kWheelSpeed = -0.125f;  // radians per second
  static constexpr float kWheelAlpha = 0.75f;

  // The point the wheel turns about: its hub.
  static Orvik::Vector2 WheelHub();

  Orvik::Mesh* mWheel = nullptr;
  AnimatedObjectList mAnimals;
};
