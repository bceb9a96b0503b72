/*
 * Maps the zone in the shop's mClicked to the panel's contents and to a paid upgrade. Fill selects
 * the sub-panel and sets its level before it prices the single button that all zones share.
 * OnElement checks the step, pays, raises the zone and then has the page refreshed. Zones other
 * than 1 to 3 show nothing and buy nothing.
 */
#include "game/entity/ShopPage.h"

#include "engine/gui/GuiButton.h"
#include "engine/script/TextConversion.h"
#include "game/entity/EntityShop.h"
#include "game/entity/FarmPanel.h"
#include "game/game/HudPanel.h"
#include "game/game/LevelShell.h"
#include "game/game/LevelTaskInfo.h"

namespace {

constexpr char16_t kTopGlyph = u'\u263A';
constexpr uint16_t kStallSteps = 5;
constexpr uint16_t kShelfSteps = 3;
constexpr int32_t kStallPanelParam = 54;
constexpr int32_t kShelfPanelParam = 9;
constexpr uint16_t kShelfPanel = 6;

// Whether the clicked zone has a next step, opened in the map shop.
bool NextStepOpen(const EntityShop& shop) {
  switch (shop.mClicked) {
    case 1:
      return shop.mUpgrade < shop.mCost.mLastStep && shop.mUpgrade + 1 <= shop.mCost.mBoughtStep;
    case 2:
      return shop.mLeftShelfLevel < shop.mLeftCost.mLastStep && shop.mLeftShelfLevel < shop.mLeftCost.mBoughtStep;
    case 3:
      // The right half needs more than an open step: its shelves must have been bought already.
      return shop.RightShelvesBought() && shop.mRightShelfLevel < shop.mRightCost.mLastStep &&
             shop.mRightShelfLevel < shop.mRightCost.mBoughtStep;
    default:
      return false;
  }
}

}  // namespace

void ShopPage::SetShelfButton(uint16_t level, const CostInfo& cost, uint16_t price, Orvik::GuiButton& button) {
  // The button is shared between zones, so what an earlier page left is reset first; the branches
  // below then only have to disable it.
  button.SetAlpha(1.0f);
  button.mDisabled = 0;
  // Tested before the opened step: at level 3 with both last and opened step 3, the second test
  // would hold too and show the button as locked.
  if (level == cost.mLastStep) {
    button.SetText(std::u16string(1, kTopGlyph));
    button.mDisabled = 1;
  } else if (level >= cost.mBoughtStep) {
    button.SetFrame(1);
    button.mDisabled = 1;
    button.SetCaption("");
  } else {
    button.SetText(Orvik::AnsiToUtf16(Orvik::ToString(static_cast<int>(price))));
    button.SetFrame(0);
    const LevelTaskInfo* task = LevelTaskInfo::Instance();
    // Without a task the money counts as 0, so any price above 0 disables the button.
    if (price > static_cast<uint32_t>(task ? task->mMoney : 0)) button.mDisabled = 1;
  }
}

void ShopPage::Fill(EntityShop& shop) {
  HudPanel* panel = _GetLevelShell().GetPanel();
  if (!panel) return;
  if (shop.mClicked == 1) {
    panel->SetCurrentByType(shop.mTypeCode);
    panel->mUpgradeLevel = shop.mUpgrade;
    panel->mUpgradeCount = kStallSteps;
    // The parameter is a base plus the level: stall level 2 gives 56, while shelf level 1 gives
    // 10.
    panel->mPanelParam = shop.mUpgrade + kStallPanelParam;
  } else if (shop.mClicked == 2 || shop.mClicked == 3) {
    const uint16_t level = shop.mClicked == 2 ? shop.mLeftShelfLevel : shop.mRightShelfLevel;
    panel->SetCurrent(kShelfPanel);
    panel->mUpgradeLevel = level;
    panel->mUpgradeCount = kShelfSteps;
    panel->mPanelParam = level + kShelfPanelParam;
  } else {
    return;
  }
  panel->mTabOwner = nullptr;
  Orvik::GuiButton* button = FarmPanel::Button("SHOP_UPGRADE");
  if (!button) return;
  // The stall uses the button code common to all entities; each shelf half has its own level and
  // cost record and needs SetShelfButton.
  if (shop.mClicked == 1) {
    Entity::SetUpgradeButton(shop, shop.GetUpgradePrice(1), *button);
  } else if (shop.mClicked == 2) {
    SetShelfButton(shop.mLeftShelfLevel, shop.mLeftCost, shop.GetUpgradePrice(2), *button);
  } else {
    SetShelfButton(shop.mRightShelfLevel, shop.mRightCost, shop.GetUpgradePrice(3), *button);
  }
}

bool ShopPage::OnElement(EntityShop& shop, const std::string& name) {
  if (name != "SHOP_UPGRADE") return false;
  // Nothing is paid for a step that is not open or does not exist: the
  // button says so, the click must too.
  bool done = false;
  // The order matters: Pay runs only once the step is known to be open, so a refused click costs
  // nothing.
  if (NextStepOpen(shop) && FarmPanel::Pay(shop.GetUpgradePrice(shop.mClicked))) {
    done = shop.mClicked == 1   ? shop.Upgrade()
           : shop.mClicked == 2 ? shop.UpgradeLeftShelves()
                                : shop.UpgradeRightShelves();
  }
  shop.ChangeGui();
  return done;
}
