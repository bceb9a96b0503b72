#pragma once
// The introduction before level 1: the tractor brings the family to the
// farm, the rival's van drives past his shop, and the farm wakes up. It
// ends when the last part's animation has played out (or by Skip).
#include "engine/util/Vector2.h"
#include "game/scene/ClipScene.h"

class ClipScene1 : public ClipScene {
 public:
  // Kept for the whole run of the program, on purpose: a second showing
  // starts with the sign already in and the wheels as fast as they were.
  static inline float sRotation = 0.0f;
  static inline Orvik::Colour sSignTint{1.0f, 1.0f, 1.0f, 0.0f};

  static constexpr float kRivalStop = -290.0f;
  static constexpr float kRivalY = 87.0f;

  void Init() override;
  void Release() override;
  bool Update() override;
  void Draw() override;

  Layer mRival;
  Layer mM1;
  Layer mM2;
  Layer mM3;
  Effect mSmoke;
  Effect mRivalSmoke;
  Effect mDust;
  Orvik::Vector2 mSmokePosition;
  Orvik::Vector2 mRivalOffset{0.0f, kRivalY};

 private:
  void DrawM1Meshes(int first, int last, bool skipSign);
};
