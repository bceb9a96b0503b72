#pragma once
// The keyboard and mouse sampled once per frame into plain arrays, so this
// frame and the last can be compared everywhere with the same numbers.
#include <cstdint>
#include <string>

#include "engine/util/Singleton.h"

namespace Orvik {

class InputManager : public Singleton<InputManager> {
 public:
  InputManager();
  ~InputManager();

  void SetMouseMode();
  void Update();
  // Clears every key, button, the position and the wheel, in both this and
  // the previous frame's state (an inactive window reads as all up).
  void ClearAll();

  bool IsKeyDown(int vk) const { return (mKeys[vk & 0xFF] & 0x80) != 0; }
  bool WasKeyDown(int vk) const { return (mPrevKeys[vk & 0xFF] & 0x80) != 0; }
  bool IsKeyPressed(int vk) const { return IsKeyDown(vk) && !WasKeyDown(vk); }
  // Presses made before the frame's that still wait their turn.
  bool KeyPressesWaiting() const;

  uint8_t mKeys[256] = {};
  uint8_t mPrevKeys[256] = {};
  uint8_t mLeftButton = 0;
  uint8_t mRightButton = 0;
  uint8_t mPrevLeftButton = 0;
  uint8_t mPrevRightButton = 0;
  float mMouseX = 0.0f;
  float mMouseY = 0.0f;
  float mWheel = 0.0f;
  bool mRelative = false;
  // The characters typed during the last frame.
  std::u16string mTyped;
  // The frame's key press, for edit boxes: the oldest press of a key or a
  // button not yet handed out, with the character it typed. One a frame,
  // so presses that come faster than the frames wait their turn in the
  // order they were made. Key 0 without a character when none waits.
  uint8_t mPressedKey = 0;
  char16_t mPressedCharacter = 0;
  // The newest frame wholly on the screen before this frame's input was
  // read (the render system's count): what the player could have seen
  // before the buttons were as they are now. Set by the frame loop.
  uint32_t mShownBeforeRead = 0;
};

inline InputManager* _GetInputManager() {
  return Singleton<InputManager>::Get("Orvik.dll", "Source\\App\\InputManager", 13, "InputManager");
}

}  // namespace Orvik
