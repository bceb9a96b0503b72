#pragma once
// Stands in for GetKeyboardState and the DirectInput mouse: the keyboard and
// mouse as the event queue left them, kept by Windows virtual-key codes.
// Events feeds it; the input manager samples it once per frame. A press that
// is released before the next sample (a touchpad tap, a synthetic click)
// still reads as down once, so no click falls between two frames.
//
// Beside the state it keeps every fresh press in the order it came, with the
// character the keyboard layout made of it, for edit boxes that take one a
// frame: letters typed faster than the frames wait their turn instead of
// being lost.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Orvik::Platform {

class InputState {
 public:
  // One press of a key or a mouse button, and the character it typed (0
  // for none). A character that came without a press of a key that types
  // (an input method's, a key the table does not know) is a press of key 0.
  struct KeyPress {
    uint8_t key = 0;
    char16_t character = 0;
    bool operator==(const KeyPress&) const = default;
  };
  // Presses beyond these, not yet taken, are dropped: no one types that far
  // ahead of the frames.
  static constexpr std::size_t kPressCapacity = 64;

  static InputState& Get();

  // The Windows virtual-key code of an SDL scancode, 0 when it has none.
  static uint8_t ScancodeToVirtualKey(int scancode);

  void KeyDown(int scancode);
  void KeyUp(int scancode);
  void ButtonDown(int button);  // 1 left, 2 middle, 3 right (SDL numbering)
  void ButtonUp(int button);
  void MouseMoved(float x, float y);
  void WheelMoved(int notches);
  void TextTyped(const std::u16string& text);
  void ReleaseAll();

  // GetKeyboardState: 256 bytes, bit 0x80 down, bit 0x01 toggled. Forgets
  // the keys pressed and released since the last read.
  void ReadKeyboard(uint8_t keys[256]);
  // The mouse buttons as DirectInput reports them (0x80 when down), the
  // position in client pixels and the wheel since the last read (120 per
  // notch, reset by the read). Forgets the buttons pressed and released
  // since the last read.
  void ReadMouse(uint8_t& left, uint8_t& right, float& x, float& y, float& wheel);
  // The characters typed since the last read.
  std::u16string TakeTyped();
  // The oldest press not yet taken; false when none waits.
  bool TakeKeyPress(KeyPress& press);
  std::size_t KeyPressesWaiting() const { return mPressCount; }

 private:
  // What the next typed character belongs to.
  enum class NextCharacter { OwnPress, LastPress, Dropped };

  // False when the queue is full.
  bool QueuePress(uint8_t key);

  std::array<uint8_t, 256> mKeys{};
  std::array<bool, 256> mPressedUnread{};
  bool mLeft = false;
  bool mRight = false;
  bool mLeftUnread = false;
  bool mRightUnread = false;
  float mX = 0.0f;
  float mY = 0.0f;
  int mWheel = 0;
  std::u16string mTyped;
  std::array<KeyPress, kPressCapacity> mPresses{};
  std::size_t mFirstPress = 0;
  std::size_t mPressCount = 0;
  NextCharacter mNextCharacter = NextCharacter::OwnPress;
};

}  // namespace Orvik::Platform
