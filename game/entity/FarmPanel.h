#pragma once
// What the farm objects share when they fill their HUD sub-panel: their
// elements by name in the current sub-panel, the frame's click message, the
// two looks of an order button, and the payment a button makes.
#include <cstdint>
#include <string>

namespace Orvik {
class GuiButton;
class GuiElement;
}  // namespace Orvik

class FarmPanel {
 public:
  // In the current sub-panel; null when it has no such element.
  static Orvik::GuiElement* Element(const std::string& name);
  static Orvik::GuiButton* Button(const std::string& name);
  static void Show(const std::string& name, bool shown);
  // The element the GUI manager reported clicked this frame, or null.
  static const Orvik::GuiElement* Message();

  // An order slot the level has opened: its price, usable while the money
  // covers it.
  static void ShowOrderButton(Orvik::GuiButton& button, uint16_t icon, uint16_t price, int64_t money);
  // A slot past the level: the padlock, without captions.
  static void LockOrderButton(Orvik::GuiButton& button);
  static void SetCaptionOffset(Orvik::GuiButton& button, float x, float y);
  // The price as the three captions show it.
  static void SetPrice(Orvik::GuiButton& button, int64_t price);

  // The level's money pays the price; false, and nothing paid, when it
  // does not cover it.
  static bool Pay(uint32_t price);
};
