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
  // dialog can be shown.
  static int AskOkCancel(const std::string& caption, const std::string& text);

  // A plain notice with one OK button; nothing when headless.
  static void Inform(const std::string& caption, const std::string& text);
};

}  // namespace Orvik::Platform
