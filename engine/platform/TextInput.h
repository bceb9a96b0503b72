#pragma once
// Stands in for the keyboard layout translation of typed keys (ToUnicodeEx):
// while text input is on, the system's text events carry the characters the
// user's layout and input method produce; they reach the input manager as
// the frame's typed text. Off while no edit box is shown, so that no input
// method pops up over the game.
namespace Orvik::Platform {

class TextInput {
 public:
  // Does nothing before the video system is up.
  static void SetEnabled(bool enabled);
  static bool IsEnabled();
};

}  // namespace Orvik::Platform
