#pragma once
// A group of leaves pinned by their stems to a picture, each rocking a
// little about its stem; the wind sets how fast they rock, rises when the
// owner adds some and dies down by itself. Only the angle ever changes.
// Setting the colour tints every leaf without touching their own colours.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/NullSprite.h"
#include "engine/util/SafeVector.h"

namespace Orvik {
class LuaObject;
class Sprite;
}  // namespace Orvik

class Leaves : public Orvik::NullSprite {
 public:
  static constexpr float kDefaultWind = 0.05f;
  // How far past its rest angle a leaf swings: pi / 64.
  static constexpr float kSwing = 0.0490625f;
  static constexpr float kTargetFall = 0.1f;   // per second
  static constexpr float kWindFollow = 0.2f;   // per second
  static constexpr float kPhaseRate = 20.0f;   // radians per second per wind

  struct ScrParamStruct {
    float left = 0, top = 0, right = 0, bottom = 0;
    float offsetX = 0, offsetY = 0;
  };
  struct LeafStruct {
    float x = 0, y = 0;
    float red = 1, green = 1, blue = 1, alpha = 1;
    float tintRed = 1, tintGreen = 1, tintBlue = 1, tintAlpha = 1;
    uint32_t picture = 0;
    float angle = 0;
    float scale = 1;
    float phase = 0;
    float rotation = 0;
  };

  Leaves() = default;
  ~Leaves() override;

  // Runs the file; its global `table` fills the set when it is a table.
  void Load(const std::string& table, const std::string& file);
  void Parse(const Orvik::LuaObject& table);
  void AddWind(uint16_t n);
  void Update(float dt);
  void DrawAll();

  void SetColour(float r, float g, float b, float a) override;
  void SetColour(const Orvik::Colour& colour) override { SetColour(colour.r, colour.g, colour.b, colour.a); }

  Orvik::Sprite* mLeafSprite = nullptr;  // the sprite manager's
  std::vector<LeafStruct> mLeaves;
  Orvik::SafeVector<ScrParamStruct> mSrcRects{"Leaves::ScrParamStruct"};
  float mBaseWind = kDefaultWind;
  float mWind = kDefaultWind;
  float mTargetWind = kDefaultWind;
};
