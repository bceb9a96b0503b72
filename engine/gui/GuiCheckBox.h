#pragma once
// A two-state box. It flips once per press, in the frame the button goes
// down over it; the release over it is still an ordinary click.
#include "engine/gui/GuiElement.h"

namespace Orvik {

class LuaObject;
class Sprite;

class GuiCheckBox : public GuiElement {
 public:
  explicit GuiCheckBox(const LuaObject& table);

  void Update() override;
  // Drawn whether or not it is visible, as the layouts expect.
  void Draw() override;
  void SetColour(const Colour& colour) override;
  void SetAlpha(float alpha) override;

  Sprite* mImage = nullptr;  // owned by the sprite manager
  Rect mCheckedRect;
  Rect mUncheckedRect;
  uint8_t mToggleLatch = 0;
  uint8_t mChecked = 0;
};

}  // namespace Orvik
