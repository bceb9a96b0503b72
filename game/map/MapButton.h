#pragma once
// A level's button on the map: its picture group, where it stands, the
// level's state (locked, next, done, gold, silver, next but wanting the
// map shop) and the mouse over it. A click is a press and a release inside
// the same button.
#include <cstdint>

#include "engine/util/Vector2.h"

namespace Orvik {
class LuaObject;
}

// The button the left button went down on; -1 none.
inline int32_t gPressedMapButton = -1;

class MapButton {
 public:
  static constexpr int32_t kLocked = 0;
  static constexpr int32_t kNext = 1;
  static constexpr int32_t kDone = 2;
  static constexpr int32_t kGold = 3;
  static constexpr int32_t kSilver = 4;
  static constexpr int32_t kNeedsShop = 5;

  static constexpr int32_t kIdle = 0;
  static constexpr int32_t kHovered = 1;
  static constexpr int32_t kPressed = 2;
  static constexpr int32_t kClicked = 3;

  MapButton();
  virtual ~MapButton() = default;
  // "Pos" and "Type".
  virtual void Load(const Orvik::LuaObject& table);
  // The mouse state for this frame's mouse and left button; blocked (a
  // dialog is up) counts as outside.
  int32_t UpdateState(bool blocked);
  int32_t UpdateState(bool blocked, const Orvik::Vector2& mouse, bool leftDown);
  bool Inside(const Orvik::Vector2& mouse) const;

  uint32_t mId;
  uint8_t mShown = 1;
  int32_t mType = 0;
  Orvik::Vector2 mPos;
  int32_t mLevelState = kLocked;
  int32_t mMouseState = kIdle;
};
