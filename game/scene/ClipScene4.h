#pragma once
// The family builds a bigger shop: the old stall goes, the new shop and
// its first customers fade in. Ends after 35 seconds.
#include "game/scene/ClipScene.h"

class ClipScene4 : public ClipScene {
 public:
  static constexpr float kEnd = 35.0f;

  void Init() override;
  void Release() override;
  bool Update() override;
  void Draw() override;

  Layer mM1;
  Layer mM2;
  float mLevel9 = 0.0f;
  float mLevel10 = 0.0f;
};
