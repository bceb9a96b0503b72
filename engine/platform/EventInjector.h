#pragma once
// Stands in for SendInput: puts keyboard, text and mouse events into the
// system's event queue, as a user would, for tests and scripted runs. The
// events travel the whole way (queue, translation, input state). Needs the
// video system (a window) to be up; false when the event was not queued.
#include <cstdint>
#include <string>

namespace Orvik::Platform {

class EventInjector {
 public:
  // A key by its Windows virtual-key code (keys without a scancode fail).
  static bool Key(uint8_t virtualKey, bool down);
  // Typed text in UTF-8; dropped by the system while text input is off.
  static bool Text(const std::string& utf8);
  static bool MouseMove(int x, int y);
  // 1 left, 2 middle, 3 right.
  static bool MouseButton(int button, bool down, int x, int y);
  static bool Wheel(int notches);
};

}  // namespace Orvik::Platform
