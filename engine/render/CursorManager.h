#pragma once
// Holds the game's own mouse cursor image and the flags that decide whether
// the system arrow shows over the window's client area. The game draws the
// image itself at the mouse each frame while its pretty cursor is on; the
// window procedure reads the flags whenever the cursor needs setting.
#include <cstdint>

#include "engine/util/Singleton.h"
#include "engine/util/Vector2.h"

namespace Orvik {

class NullSprite;
class Texture;

class CursorManager : public Singleton<CursorManager> {
 public:
  CursorManager();
  ~CursorManager();

  // True once any cursor manager has been made; a device reset hands the
  // cursor to the device again only then.
  static bool WasCreated();

  // Hands the cursor sprite's whole texture to the graphics device as its
  // cursor, at the hot spot. Nothing without a sprite or texture.
  void ApplyCursor();

  // The window procedure's rule, for the cursor over a point: over the
  // client area of the active window the arrow hides (the game draws its
  // own) unless both the game wants it and it is allowed. Sets or clears
  // mOwnCursorShown and returns whether the system arrow should show.
  bool UpdateSystemCursor(bool windowActive, bool overClientArea);

  // The game's per-frame draw: the cursor sprite stretched over the box.
  void DrawCursor(int x, int y, int width, int height);

  uint8_t mOwnCursorShown = 0;
  uint8_t mArrowWanted = 1;   // the game sets it to "not pretty cursor"
  uint8_t mArrowAllowed = 1;  // nothing changes it
  Vector2 mHotSpot;
  NullSprite* mCursor = nullptr;  // not owned: the sprite manager's

  // What the device holds as its cursor after the last ApplyCursor: the
  // texture (not owned) and the hot spot in whole pixels. OpenGL has no
  // device cursor, and the device cursor is never made visible, so this
  // record is all that handing it over amounts to.
  Texture* mDeviceCursor = nullptr;
  int mDeviceHotSpotX = 0;
  int mDeviceHotSpotY = 0;
};

inline CursorManager* _GetCursorManager() {
  return Singleton<CursorManager>::Get("Orvik.dll", "Source\\Render\\CursorManager", 20, "CursorManager");
}

}  // namespace Orvik
