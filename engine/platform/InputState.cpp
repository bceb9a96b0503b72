/*
 * Turns SDL key, button, wheel and text events into keyboard and mouse state shaped like Windows',
 * indexed by virtual key. Events feed two kinds of output: a snapshot of what is held, read by
 * ReadKeyboard and ReadMouse, and a bounded ring of presses drained in order by TakeKeyPress.
 * Unread flags keep a press that was released before the next read visible to that read. Typed
 * text arrives separately from key events, so mNextCharacter carries from a press to TextTyped
 * where the next character belongs. Read the keyboard before the mouse, as ReadMouse clears the
 * button flags both use.
 */
#include "engine/platform/InputState.h"

#include <SDL.h>

namespace Orvik::Platform {

namespace {

// The bits of a key's byte, as in GetKeyboardState: the high bit while held, the low bit flipping
// with each press.
constexpr uint8_t kDown = 0x80;
constexpr uint8_t kToggled = 0x01;

// Scancodes are positions on the keyboard, as Windows' virtual keys of a US
// layout are; keypad Enter shares VK_RETURN as on Windows.
struct KeyTable {
  // Scancodes not filled in below stay 0, which callers take as "no virtual key".
  uint8_t vk[SDL_NUM_SCANCODES] = {};
  KeyTable() {
    for (int i = 0; i < 26; ++i) vk[SDL_SCANCODE_A + i] = static_cast<uint8_t>('A' + i);
    // SDL orders the digit row 1 to 9 and then 0, so 0 needs its own line; the keypad digits below
    // follow the same order.
    for (int i = 0; i < 9; ++i) vk[SDL_SCANCODE_1 + i] = static_cast<uint8_t>('1' + i);
    vk[SDL_SCANCODE_0] = '0';
    vk[SDL_SCANCODE_RETURN] = 0x0D;
    vk[SDL_SCANCODE_ESCAPE] = 0x1B;
    vk[SDL_SCANCODE_BACKSPACE] = 0x08;
    vk[SDL_SCANCODE_TAB] = 0x09;
    vk[SDL_SCANCODE_SPACE] = 0x20;
    vk[SDL_SCANCODE_MINUS] = 0xBD;
    vk[SDL_SCANCODE_EQUALS] = 0xBB;
    vk[SDL_SCANCODE_LEFTBRACKET] = 0xDB;
    vk[SDL_SCANCODE_RIGHTBRACKET] = 0xDD;
    vk[SDL_SCANCODE_BACKSLASH] = 0xDC;
    vk[SDL_SCANCODE_NONUSHASH] = 0xDC;
    vk[SDL_SCANCODE_SEMICOLON] = 0xBA;
    vk[SDL_SCANCODE_APOSTROPHE] = 0xDE;
    vk[SDL_SCANCODE_GRAVE] = 0xC0;
    vk[SDL_SCANCODE_COMMA] = 0xBC;
    vk[SDL_SCANCODE_PERIOD] = 0xBE;
    vk[SDL_SCANCODE_SLASH] = 0xBF;
    vk[SDL_SCANCODE_CAPSLOCK] = 0x14;
    for (int i = 0; i < 12; ++i) vk[SDL_SCANCODE_F1 + i] = static_cast<uint8_t>(0x70 + i);
    for (int i = 0; i < 12; ++i) vk[SDL_SCANCODE_F13 + i] = static_cast<uint8_t>(0x7C + i);
    vk[SDL_SCANCODE_PRINTSCREEN] = 0x2C;
    vk[SDL_SCANCODE_SCROLLLOCK] = 0x91;
    vk[SDL_SCANCODE_PAUSE] = 0x13;
    vk[SDL_SCANCODE_INSERT] = 0x2D;
    vk[SDL_SCANCODE_HOME] = 0x24;
    vk[SDL_SCANCODE_PAGEUP] = 0x21;
    vk[SDL_SCANCODE_DELETE] = 0x2E;
    vk[SDL_SCANCODE_END] = 0x23;
    vk[SDL_SCANCODE_PAGEDOWN] = 0x22;
    vk[SDL_SCANCODE_RIGHT] = 0x27;
    vk[SDL_SCANCODE_LEFT] = 0x25;
    vk[SDL_SCANCODE_DOWN] = 0x28;
    vk[SDL_SCANCODE_UP] = 0x26;
    vk[SDL_SCANCODE_NUMLOCKCLEAR] = 0x90;
    vk[SDL_SCANCODE_KP_DIVIDE] = 0x6F;
    vk[SDL_SCANCODE_KP_MULTIPLY] = 0x6A;
    vk[SDL_SCANCODE_KP_MINUS] = 0x6D;
    vk[SDL_SCANCODE_KP_PLUS] = 0x6B;
    vk[SDL_SCANCODE_KP_ENTER] = 0x0D;
    for (int i = 0; i < 9; ++i) vk[SDL_SCANCODE_KP_1 + i] = static_cast<uint8_t>(0x61 + i);
    vk[SDL_SCANCODE_KP_0] = 0x60;
    vk[SDL_SCANCODE_KP_PERIOD] = 0x6E;
    vk[SDL_SCANCODE_NONUSBACKSLASH] = 0xE2;
    vk[SDL_SCANCODE_APPLICATION] = 0x5D;
    vk[SDL_SCANCODE_LCTRL] = 0xA2;
    vk[SDL_SCANCODE_LSHIFT] = 0xA0;
    vk[SDL_SCANCODE_LALT] = 0xA4;
    vk[SDL_SCANCODE_LGUI] = 0x5B;
    vk[SDL_SCANCODE_RCTRL] = 0xA3;
    vk[SDL_SCANCODE_RSHIFT] = 0xA1;
    vk[SDL_SCANCODE_RALT] = 0xA5;
    vk[SDL_SCANCODE_RGUI] = 0x5C;
  }
};

const KeyTable& Table() {
  // Built on the first call and constant afterwards.
  static const KeyTable table;
  return table;
}

// The side-neutral codes Windows sets beside the left and right ones.
uint8_t NeutralOf(uint8_t vk) {
  switch (vk) {
    case 0xA0: case 0xA1: return 0x10;  // VK_SHIFT
    case 0xA2: case 0xA3: return 0x11;  // VK_CONTROL
    case 0xA4: case 0xA5: return 0x12;  // VK_MENU
    default: return 0;
  }
}

// Windows' character keys: letters, digits, the space bar, the keypad and
// the punctuation keys. The character the system sends right after the
// press of one is that press's.
bool TypesACharacter(uint8_t vk) {
  // Enter, Tab and Backspace fall outside these ranges, so text arriving after them is queued as a
  // press of its own.
  return vk == 0x20 || (vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z') || (vk >= 0x60 && vk <= 0x6F) ||
         (vk >= 0xBA && vk <= 0xC0) || (vk >= 0xDB && vk <= 0xDF) || vk == 0xE2;
}

}  // namespace

InputState& InputState::Get() {
  static InputState state;
  return state;
}

uint8_t InputState::ScancodeToVirtualKey(int scancode) {
  // The range check keeps the table lookup in bounds; out-of-range codes read as unmapped.
  if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return 0;
  return Table().vk[scancode];
}

bool InputState::QueuePress(uint8_t key) {
  if (mPressCount == kPressCapacity) {
    // With the ring full the press is refused and its character must go too, or TextTyped would
    // try to queue it separately.
    mNextCharacter = NextCharacter::Dropped;
    return false;
  }
  // The slot after the newest press, wrapping at the end: with the oldest at 5 and 3 queued, it is
  // 8 modulo the capacity.
  mPresses[(mFirstPress + mPressCount) % kPressCapacity] = KeyPress{key, 0};
  ++mPressCount;
  mNextCharacter = TypesACharacter(key) ? NextCharacter::LastPress : NextCharacter::OwnPress;
  return true;
}

void InputState::KeyDown(int scancode) {
  const uint8_t vk = ScancodeToVirtualKey(scancode);
  if (!vk) {
    mNextCharacter = NextCharacter::OwnPress;
    return;
  }
  // Tested before kDown is set below, which is what tells a new press from a repeat.
  if (mKeys[vk] & kDown) {
    // The system repeating a held key: a held key types once.
    mNextCharacter = NextCharacter::Dropped;
  } else {
    // Flipped on new presses only, so holding Caps Lock does not toggle it repeatedly.
    mKeys[vk] ^= kToggled;
    QueuePress(vk);
  }
  mKeys[vk] |= kDown;
  mPressedUnread[vk] = true;
}

void InputState::KeyUp(int scancode) {
  const uint8_t vk = ScancodeToVirtualKey(scancode);
  // The unread flag stays set, so a tap shorter than the interval between reads is still seen.
  if (vk) mKeys[vk] &= static_cast<uint8_t>(~kDown);
}

void InputState::ButtonDown(int button) {
  // The buttons are virtual keys too (1 left, 2 right, 4 middle).
  if (button == SDL_BUTTON_LEFT) {
    // Queued only on the change from up to down; a second down event while held adds no press.
    if (!mLeft) QueuePress(0x01);
    mLeft = mLeftUnread = true;
  }
  if (button == SDL_BUTTON_RIGHT) {
    if (!mRight) QueuePress(0x02);
    mRight = mRightUnread = true;
  }
  if (button == SDL_BUTTON_MIDDLE) {
    if (!(mKeys[0x04] & kDown)) QueuePress(0x04);
    mKeys[0x04] |= kDown;
    mPressedUnread[0x04] = true;
  }
}

void InputState::ButtonUp(int button) {
  if (button == SDL_BUTTON_LEFT) mLeft = false;
  if (button == SDL_BUTTON_RIGHT) mRight = false;
  if (button == SDL_BUTTON_MIDDLE) mKeys[0x04] &= static_cast<uint8_t>(~kDown);
}

void InputState::MouseMoved(float x, float y) {
  mX = x;
  mY = y;
}

// Windows counts 120 per wheel notch, so two notches back add -240; the sum builds up until
// ReadMouse.
void InputState::WheelMoved(int notches) { mWheel += notches * 120; }

void InputState::TextTyped(const std::u16string& text) {
  mTyped += text;
  for (char16_t c : text) {
    if (mNextCharacter == NextCharacter::Dropped) continue;
    // The count can be 0 here when TakeKeyPress has already removed the press; the character then
    // gets an entry of its own.
    if (mNextCharacter == NextCharacter::LastPress && mPressCount > 0) {
      KeyPress& last = mPresses[(mFirstPress + mPressCount - 1) % kPressCapacity];
      if (last.character == 0) {
        last.character = c;
        mNextCharacter = NextCharacter::OwnPress;
        continue;
      }
    }
    // A second character of one press, or one that came without a press
    // of a key that types: a press of its own.
    if (QueuePress(0)) mPresses[(mFirstPress + mPressCount - 1) % kPressCapacity].character = c;
  }
  mNextCharacter = NextCharacter::OwnPress;
}

bool InputState::TakeKeyPress(KeyPress& press) {
  if (mPressCount == 0) return false;
  press = mPresses[mFirstPress];
  mFirstPress = (mFirstPress + 1) % kPressCapacity;
  --mPressCount;
  return true;
}

void InputState::ReleaseAll() {
  // Toggle bits survive, so Caps Lock and Num Lock keep their state while every key reads as up.
  for (auto& key : mKeys) key &= kToggled;
  mPressedUnread.fill(false);
  mFirstPress = mPressCount = 0;
  mNextCharacter = NextCharacter::OwnPress;
  mLeft = mRight = mLeftUnread = mRightUnread = false;
  mWheel = 0;
}

void InputState::ReadKeyboard(uint8_t keys[256]) {
  // A key tapped and released since the last read may hold 0x01 in mKeys; it is reported as 0x81
  // this once.
  for (int i = 0; i < 256; ++i) keys[i] = mPressedUnread[i] ? static_cast<uint8_t>(mKeys[i] | kDown) : mKeys[i];
  mPressedUnread.fill(false);
  for (int vk = 0xA0; vk <= 0xA5; ++vk) {
    // Either side sets the neutral code: left Shift 0xA0 also marks 0x10. Only the caller's copy
    // is changed, so releasing one side needs no bookkeeping here.
    if (keys[vk] & kDown) keys[NeutralOf(static_cast<uint8_t>(vk))] |= kDown;
  }
  // The mouse read that follows forgets the buttons' presses.
  if (mLeft || mLeftUnread) keys[0x01] |= kDown;
  if (mRight || mRightUnread) keys[0x02] |= kDown;
}

void InputState::ReadMouse(uint8_t& left, uint8_t& right, float& x, float& y, float& wheel) {
  // A click that began and ended between two reads counts as down for one read.
  left = (mLeft || mLeftUnread) ? kDown : 0;
  right = (mRight || mRightUnread) ? kDown : 0;
  mLeftUnread = mRightUnread = false;
  x = mX;
  y = mY;
  wheel = static_cast<float>(mWheel);
  mWheel = 0;
}

std::u16string InputState::TakeTyped() {
  std::u16string typed;
  // The swap hands over the text and leaves mTyped empty, so each character is returned once.
  typed.swap(mTyped);
  return typed;
}

}  // namespace Orvik::Platform
