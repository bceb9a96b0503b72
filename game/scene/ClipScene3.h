#pragma once
// Evening falls over the farm: the day's picture fades out, the night's
// fades in. Ends after 26 seconds.
#include "game/scene/ClipScene.h"

class ClipScene3 : public ClipScene {
 public:
  static constexpr float kEnd = 26.0f;

  void Init() override;
  void Release() override;
  bool Update() override;
  void Draw() override;

  Layer mM1;
  float mFadeIn = 0.0f;
  float mFadeOut = 1.0f;
};
