#pragma once
// The click the GUI reported this frame, and the sound a handled click
// makes: what every screen and dialog reads of the GUI manager's message.
#include <string>

class GuiClick {
 public:
  // The name of the element clicked this frame, or empty.
  static std::string Name();
  // The sound of a handled click, "click_button" (nothing when missing).
  static void PlaySound();
  // The left button is down in this frame's input (up without input).
  static bool ButtonDown();
};
