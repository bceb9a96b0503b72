#pragma once
// The ending: the farm in bloom, the rival's handshake, the family's
// feast and the windmill turning at sunset, with the player's name in the
// last caption. Ends after 43 seconds.
#include <string>
#include <vector>

#include "game/scene/ClipScene.h"

class ClipScene6 : public ClipScene {
 public:
  static constexpr float kEnd = 43.0f;
  // Kept for the whole run of the program, as the sails were left.
  static inline float sRotation = 0.0f;

  void Init() override;
  void Release() override;
  bool Update() override;
  void Draw() override;
  // The last caption: "scene_6_5", the player's name, "scene_6_6".
  static std::u16string ComposedCaption();

  Layer mM1;
  Layer mM2;
  Layer mM3;
  Layer mM4;
  std::vector<Orvik::Colour> mColours1;
  std::vector<Orvik::Colour> mColours2;
  std::vector<Orvik::Colour> mColours3;

 private:
  void DrawCrossFades(float dt);
};
