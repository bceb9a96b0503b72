#pragma once
// The HUD page of an object's worker, which the building shows for its
// worker boy or fairy and the garden for its gardener: hire ("CHAR_BUY"),
// upgrade ("CHAR_UPGRADE") and fire ("CHAR_SALE"); while a firing runs, its
// cancel button ("CHAR_CANCEL_CHARACTER") and the bar that fills as it runs.
// The owner keeps the firing's clock: -1 while none runs, else 0 to 1.
#include <cstdint>
#include <string>

namespace Orvik {
class GuiImage;
}  // namespace Orvik
class Pers;

class WorkerPage {
 public:
  // How the owners' pages differ.
  struct Look {
    uint16_t hirePicture = 0;     // the frame of "CHAR_BUY"
    uint32_t firstFireLevel = 0;  // "CHAR_SALE" is disabled on earlier levels; 0 leaves it enabled
    bool topKeepsFrame = false;   // at the last step "CHAR_UPGRADE" keeps the frame it shows
  };
  enum class Click {
    None,     // not an element of this page
    Refused,  // nothing changed: not open, or not paid
    Done,
    Hired,
  };

  // Fills the shown sub-panel: hire for a worker not hired, else upgrade and
  // fire, or the firing's cancel while it runs.
  static void Fill(const Pers* worker, float firing, int64_t money, const Look& look);
  // What a click on the named element does to the worker and the firing.
  static Click OnElement(const std::string& name, Pers* worker, float& firing);
  // The bar fills leftwards as the firing runs; it never shows less than
  // its first sliver, to which the firing's clock is raised.
  static void ShowFiring(Orvik::GuiImage& bar, float& firing);

 private:
  static Click Hire(Pers* worker);
  static Click Upgrade(Pers* worker);
};
