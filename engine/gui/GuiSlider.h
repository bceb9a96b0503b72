#pragma once
// A bar with a draggable thumb giving a value from 0 to 1. Track, fill and
// thumb are parts of one image. The owner notices a drag by comparing
// mValue with mLastValue and then copies the value over.
#include "engine/gui/GuiElement.h"

namespace Orvik {

class LuaObject;
class Sprite;

class GuiSlider : public GuiElement {
 public:
  explicit GuiSlider(const LuaObject& table);

  // Clamped to 0..1; both values take it and the thumb follows.
  void SetValue(float value);

  void Update() override;
  void Draw() override;
  void SetAlpha(float alpha) override;

  Sprite* mImage = nullptr;  // owned by the sprite manager
  Rect mTrackRect;
  Rect mFullRect;
  Rect mThumbRect;
  float mFillLength = 0.0f;
  Vector2 mThumbPos;
  float mValue = 0.0f;
  float mLastValue = 0.0f;
  uint8_t mHorizontal = 1;
};

}  // namespace Orvik
