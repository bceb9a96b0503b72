#pragma once
// Before the first harder level: the family's first market day, then the
// rival opening a shop across the road. Ends after 26 seconds.
#include "game/scene/ClipScene.h"

class ClipScene2 : public ClipScene {
 public:
  static constexpr float kEnd = 26.0f;

  void Init() override;
  void Release() override;
  bool Update() override;
  void Draw() override;

  Layer mM1;
  Layer mM2;
};
