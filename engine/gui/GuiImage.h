#pragma once
// A picture in a container: one sprite read from the widget's own table.
// It takes no input: it is never hovered, pressed or clicked.
#include "engine/gui/GuiElement.h"

namespace Orvik {

class LuaObject;
class Sprite;

class GuiImage : public GuiElement {
 public:
  explicit GuiImage(const LuaObject& table);

  // The sprite's source rectangle in whole pixels.
  void SetSrcRect(const Rect& rect);

  bool CheckMouse() override { return false; }
  void Draw() override;
  void SetColour(const Colour& colour) override;
  void SetAlpha(float alpha) override;

  Sprite* mSprite = nullptr;  // owned by the sprite manager
  Rect mLayoutSrcRect;        // the source rectangle the layout gave
};

// Reads "Name" into the element; a table without one is reported with the
// widget's text.
void ReadElementName(const LuaObject& table, GuiElement& element, const char* report);
// The colour a fading element gives its sprite: its own colour, new alpha.
void SetSpriteAlpha(class NullSprite* sprite, float alpha);

}  // namespace Orvik
