#pragma once
// Stands in for MessageBoxA. A dialog is shown only when a display is there
// and the run is not headless; otherwise the default answer is taken at once.
#include <string>

namespace Orvik::Platform {

class MessageBox {
 public:
  // True when no dialog may be shown: SDL_VIDEODRIVER is "offscreen" or
  // "dummy", or VERDALIA_HEADLESS=1.
  static bool IsHeadless();

  // OK/Cancel with the stop icon. Returns 1 (OK) or 2 (Cancel); OK when no
  // dialog can be shown. The box is a process of its own (this program
  // started again, once ServeBox has been called; else SDL's box in this
  // process), so that while it waits the window's close or SIGTERM still
  // comes through: it takes the box away and answers OK, and the program
  // then ends as a close ends it, saving. Once a close has come no box is
  // shown. VERDALIA_REPORT_BOX names another program to run as the box,
  // headless or not (tests): it gets the caption and the text and exits 1
  // for OK, 2 for Cancel.
  static int AskOkCancel(const std::string& caption, const std::string& text);

  // A plain notice with one OK button; nothing when headless.
  static void Inform(const std::string& caption, const std::string& text);

  // First thing in main: when this process was started to show a box, shows
  // it and returns true with the exit status to end with. Otherwise returns
  // false, and this program shows its boxes from then on.
  static bool ServeBox(int argc, char** argv, int& status);
};

}  // namespace Orvik::Platform
