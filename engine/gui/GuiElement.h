#pragma once
// The base of every GUI element: its name, type word, position, flags and
// the mouse state machine that turns a press and a release over it into
// the frame's click message. Plain data and logic: nothing here draws.
#include <cstdint>
#include <string>

#include "engine/util/Colour.h"
#include "engine/util/Rect.h"
#include "engine/util/Vector2.h"

namespace Orvik {

enum GuiState : int32_t {
  GS_IDLE = 0,
  GS_PRESSED = 1,
  GS_CLICKED = 2,
  GS_HOVER = 3,
  GS_OUTSIDE = 4,
};

class GuiElement {
 public:
  GuiElement() = default;
  virtual ~GuiElement() = default;
  GuiElement(const GuiElement&) = delete;
  GuiElement& operator=(const GuiElement&) = delete;

  virtual void UpdatePosition(const Vector2& parentPos);
  virtual void ProcessInput() {}
  // Reads the mouse from the input manager (in the 1024 x 768 space) and
  // runs CheckMouseAt.
  virtual bool CheckMouse();
  virtual void Update() {}
  virtual void Draw() {}
  virtual void SetColour(const Colour&) {}
  virtual void SetAlpha(float) {}

  // One step of the state machine for a mouse point and the left button's
  // polled state; queues the click message when the press completes. False
  // (and nothing changed) for a disabled or hidden element.
  bool CheckMouseAt(const Vector2& mouse, bool leftDown);
  // Forgets hover, press and both state words.
  void ClearMouseState();

  std::string mName;
  std::string mType;
  Vector2 mPos;
  Vector2 mLocalPos;
  uint8_t mVisible = 1;
  uint8_t mDisabled = 0;
  uint8_t mPressed = 0;
  GuiState mState = GS_IDLE;
  GuiState mLastState = GS_IDLE;
  Rect mHitRect;
  uint8_t mHover = 0;
};

// The mouse in the 1024 x 768 space and the left button, as this frame's
// input poll left them.
Vector2 GuiMousePosition();
bool GuiLeftButtonDown();
// A position from data as whole pixels: truncated, clamped to the int
// range, NaN as 0 (casting such a float to int directly is undefined).
int ToPixel(float value);
// The timer's step of this frame in seconds (0 without a timer).
float GuiFrameTime();

}  // namespace Orvik
