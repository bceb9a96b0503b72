/*
 * Takes one snapshot of the platform's input state per Update and keeps the one before it
 * alongside. Keys, buttons and mouse values are replaced whole each time, while key presses are
 * taken from the waiting ones, one per Update. ClearAll blanks both snapshots, so no key reads as
 * newly pressed until the next Update.
 */
#include "engine/app/InputManager.h"

#include <cstring>

#include "engine/log/LogManager.h"
#include "engine/platform/InputState.h"

namespace Orvik {

InputManager::InputManager() {
  ClearAll();
  SetMouseMode();
  LogManager::LogAlways("Creating DirectInput");
}

InputManager::~InputManager() = default;

void InputManager::SetMouseMode() { mRelative = false; }

void InputManager::ClearAll() {
  std::memset(mKeys, 0, sizeof mKeys);
  std::memset(mPrevKeys, 0, sizeof mPrevKeys);
  mLeftButton = mRightButton = mPrevLeftButton = mPrevRightButton = 0;
  mMouseX = mMouseY = mWheel = 0.0f;
  mTyped.clear();
  mPressedKey = 0;
  mPressedCharacter = 0;
}

bool InputManager::KeyPressesWaiting() const { return Platform::InputState::Get().KeyPressesWaiting() > 0; }

void InputManager::Update() {
  // Must run before the keys are cleared and read again, or both arrays would hold the same frame
  // and IsKeyPressed would miss changes.
  std::memcpy(mPrevKeys, mKeys, sizeof mKeys);
  std::memset(mKeys, 0, sizeof mKeys);
  mPrevLeftButton = mLeftButton;
  mPrevRightButton = mRightButton;
  mLeftButton = mRightButton = 0;

  Platform::InputState& state = Platform::InputState::Get();
  state.ReadKeyboard(mKeys);
  float x = 0.0f, y = 0.0f, wheel = 0.0f;
  uint8_t left = 0, right = 0;
  state.ReadMouse(left, right, x, y, wheel);
  mMouseX = x;
  mMouseY = y;
  mWheel = wheel;
  mRightButton = right;
  mLeftButton = left;
  mTyped = state.TakeTyped();
  Platform::InputState::KeyPress press;
  if (!state.TakeKeyPress(press)) press = {};
  mPressedKey = press.key;
  mPressedCharacter = press.character;
}

}  // namespace Orvik
