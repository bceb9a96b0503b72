#pragma once
// Anything on the field the mouse can hover and click: farm objects,
// characters, the thieves' bags. The level tries them in its order; the
// first hit wins.
#include <cstdint>

#include "engine/util/Rect.h"
#include "engine/util/Vector2.h"

class Clickable {
 public:
  virtual ~Clickable() = default;

  virtual void ResetHover() { mHover = -1; }
  virtual void ResetClick() { mClicked = -1; }
  // Fills the object's HUD panel.
  virtual void ChangeGui() = 0;
  // Reacts to this frame's click on a button of the object's HUD panel.
  virtual void OnPanelButton() = 0;
  // Inclusive on every edge; marks the object hovered only on a hit.
  virtual bool HitTest(const Orvik::Vector2& point);
  // Accepts a fresh press on an unlocked, hovered object.
  virtual bool OnClick();
  // A fresh press of the left button on this object while clicks are open.
  bool IsClickAccepted() const;
  virtual void SetType(uint8_t type) { mTypeCode = type; }

  int32_t mHover = -1;
  int32_t mClicked = -1;
  Orvik::Rect mRect;
  uint8_t mSelectable = 1;
  uint8_t mTypeCode = 0;
  int32_t mPanelTab = 0;
};
