#pragma once
// The shop's HUD page, by the zone the player clicked: the stall (zone 1)
// with the upgrade that speeds its seller, or a shelf half (2 the left, 3
// the right) with the upgrade that opens its next row.
#include <cstdint>
#include <string>

namespace Orvik {
class GuiButton;
}  // namespace Orvik
class CostInfo;
class EntityShop;

class ShopPage {
 public:
  static void Fill(EntityShop& shop);
  // "SHOP_UPGRADE" pays and raises the clicked zone; the page is filled
  // again whatever came of it. True when the zone went up.
  static bool OnElement(EntityShop& shop, const std::string& name);
  // The upgrade button of a half: like an object's, on the half's record.
  static void SetShelfButton(uint16_t level, const CostInfo& cost, uint16_t price, Orvik::GuiButton& button);
};
