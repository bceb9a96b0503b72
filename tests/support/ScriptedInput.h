#pragma once
// Scripted keyboard, text and mouse input for tests. The mouse goes
// straight into the platform's input state (no window needed); keys and
// text travel as real system events through the event queue and its
// translation, which needs the video system (a GlTestContext) to be up.
// Pump hands what is queued to the input state; the input manager's
// Update then samples it as the frame's input.
#include <cstdint>
#include <string>

namespace TestSupport {

class ScriptedInput {
 public:
  // Everything up, the mouse at (0, 0), no wheel, no typed text.
  static void Reset();
  static void MoveMouse(float x, float y);
  static void SetLeftButton(bool down);
  static void TurnWheel(int notches);
  // False when the event could not be queued.
  static bool Key(uint8_t virtualKey, bool down);
  static bool Text(const std::string& utf8);
  // Translates every queued event; the window messages they make are dropped.
  static void Pump();
};

}  // namespace TestSupport
