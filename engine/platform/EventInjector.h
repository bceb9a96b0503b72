#pragma once
// Stands in for SendInput: puts synthetic keyboard, mouse and window events
// on the window system's queue, where the player's own would arrive. Tests
// and tools drive the engine through it, never through SDL itself.
namespace Orvik::Platform {

class EventInjector {
 public:
  enum class WindowChange { Close, FocusGained, FocusLost, Exposed, Entered, Left };
  enum Modifier : unsigned { kNoModifier = 0, kLeftAlt = 1, kRightAlt = 2, kLeftShift = 4, kLeftCtrl = 8 };

  // The scancode of a key by its name ("A", "Return", "Keypad Enter",
  // "Left Shift", ";"), 0 when there is no such key.
  static int Scancode(const char* name);

  static void Key(int scancode, bool down, unsigned modifiers = kNoModifier);
  static void Text(const char* utf8);
  static void MouseMotion(int x, int y);
  // Buttons: 1 left, 2 middle, 3 right.
  static void MouseButton(int button, bool down, int x, int y);
  static void Wheel(int notches);
  static void Window(WindowChange change);
  static void Quit();
};

}  // namespace Orvik::Platform
