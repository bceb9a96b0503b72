#pragma once
// The harvest fair: stalls, goods and guests appear one after another.
// Ends after 29 seconds.
#include "game/scene/ClipScene.h"

class ClipScene5 : public ClipScene {
 public:
  static constexpr float kEnd = 29.0f;
  // Kept for the whole run of the program; each showing sets them to 0 in
  // its first second.
  static inline Orvik::Colour sTint1{1.0f, 1.0f, 1.0f, 0.0f};
  static inline Orvik::Colour sTint2{1.0f, 1.0f, 1.0f, 0.0f};
  static inline Orvik::Colour sTint3{1.0f, 1.0f, 1.0f, 0.0f};
  static inline Orvik::Colour sTint4{1.0f, 1.0f, 1.0f, 0.0f};

  void Init() override;
  void Release() override;
  bool Update() override;
  void Draw() override;

  Layer mM1;
};
