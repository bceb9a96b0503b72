/*
 * Works out, call by call, whether the mouse is idle over a button, hovering, pressing or clicking
 * it. The buttons share gPressedMapButton, so the one that takes a press holds it until an update
 * with the left button up.
 */
#include "game/map/MapButton.h"

#include "engine/gui/GuiElement.h"
#include "engine/script/LuaObject.h"

namespace {

uint32_t gNextMapButtonId = 0;

}  // namespace

MapButton::MapButton() : mId(gNextMapButtonId++) {}

void MapButton::Load(const Orvik::LuaObject& table) {
  table.ReadVector2("Pos", mPos);
  const Orvik::LuaObject type = table.GetField("Type");
  if (type.IsNumber()) {
    const float value = type.ToNumber();
    if (value > -2147483648.0f && value < 2147483648.0f) mType = static_cast<int32_t>(value);
  }
}

// Edges count as inside: a button at (100, 200) answers to x from 105 to 130 and y from 210 to
// 240.
bool MapButton::Inside(const Orvik::Vector2& mouse) const {
  return mouse.x >= mPos.x + 5.0f && mouse.x <= mPos.x + 30.0f && mouse.y >= mPos.y + 10.0f &&
         mouse.y <= mPos.y + 40.0f;
}

int32_t MapButton::UpdateState(bool blocked) {
  return UpdateState(blocked, Orvik::GuiMousePosition(), Orvik::GuiLeftButtonDown());
}

int32_t MapButton::UpdateState(bool blocked, const Orvik::Vector2& mouse, bool leftDown) {
  const int32_t id = static_cast<int32_t>(mId);
  if (Inside(mouse) && !blocked) {
    if (leftDown) {
      if (gPressedMapButton == -1) gPressedMapButton = id;
      mMouseState = gPressedMapButton == id ? kPressed : kIdle;
    } else if (gPressedMapButton == id) {
      mMouseState = kClicked;
      gPressedMapButton = -1;
    } else {
      mMouseState = kHovered;
    }
  } else {
    // Letting go outside drops the press without a click. Dragging out with the button still held
    // keeps it, so coming back and releasing inside still clicks.
    if (!leftDown && gPressedMapButton == id) gPressedMapButton = -1;
    mMouseState = kIdle;
  }
  return mMouseState;
}
