#pragma once
// A text box placed in a container: its area is relative to the container
// and follows it every frame.
#include "engine/gui/GuiElement.h"
#include "engine/gui/Text.h"

namespace Orvik {

class LuaObject;

class GuiText : public GuiElement {
 public:
  explicit GuiText(const LuaObject& table);

  void Update() override;
  void Draw() override;
  void SetColour(const Colour& colour) override;
  void SetAlpha(float alpha) override;

  // Its colour setters reach the widget's colour operation.
  class WidgetText : public Text {
   public:
    explicit WidgetText(GuiText& owner) : mOwner(owner) {}
    using Text::SetColour;
    void SetColour(const Colour& colour) override { mOwner.SetColour(colour); }
    // The plain setter, for the widget itself.
    void StoreColour(const Colour& colour) { Text::SetColour(colour); }

   private:
    GuiText& mOwner;
  };

  WidgetText mText{*this};
  Rect mArea;  // relative to the container
};

}  // namespace Orvik
