/*
 * Shows a plot's panel and handles its purchase, upgrades and orders without keeping state of its
 * own: each call works on the plot and layout it is given and on buttons found by name. Fill shows
 * either the purchase button or the upgrade button before it fills in prices and orders. The two
 * paying functions take the plot as const, so after a true result the caller still has to mark it
 * bought or raise its level.
 */
#include "game/entity/PlotPage.h"

#include <algorithm>

#include "engine/gui/GuiButton.h"
#include "engine/sound/SoundManager.h"
#include "game/entity/Entity.h"
#include "game/entity/FarmPanel.h"
#include "game/pers/Pers.h"

namespace {

// The offer of a plot for sale: its price, usable while the money covers it.
void FillForSale(const Entity& plot, int64_t money, const PlotPage::Layout& layout) {
  for (const char* name : layout.orders) FarmPanel::Show(name, false);
  Orvik::GuiButton* buy = FarmPanel::Button(layout.buy);
  if (!buy) return;
  // Step 0 of the cost table is the plot itself; the price of level n is at index n.
  const uint16_t price = plot.mCost.GetValue(0);
  FarmPanel::SetPrice(*buy, price);
  buy->mDisabled = price > money ? 1 : 0;
}

void FillOrders(const Entity& plot, bool staffed, int64_t money, const PlotPage::Layout& layout) {
  for (std::size_t i = 0; i < layout.orders.size(); ++i) {
    Orvik::GuiButton* order = FarmPanel::Button(layout.orders[i]);
    if (!order) continue;
    // Level 0 opens just the first variant, level 1 the first two, and so on.
    if (i > plot.mUpgrade) {
      if (layout.lockedAtFullColour) order->SetAlpha(1.0f);
      FarmPanel::LockOrderButton(*order);
      continue;
    }
    // Icons and goods run in the same order as the buttons, so one offset serves both: with
    // firstIcon 10, the button at index 2 gets icon 12.
    const auto icon = static_cast<uint16_t>(layout.firstIcon + i);
    FarmPanel::ShowOrderButton(*order, icon, Entity::GetPrice(static_cast<uint8_t>(layout.firstGood + i)), money);
    if (!staffed) {
      // Greyed until the worker is hired.
      order->mDisabled = 1;
      order->SetAlpha(0.7f);
    }
  }
}

}  // namespace

bool PlotPage::Open(Entity& plot, const char* sound) {
  if (!plot.IsClickAccepted()) return false;
  Orvik::SoundManager::PlayOnce(sound);
  // The worker's figure leaves tab 3 behind it.
  plot.mPanelTab = plot.mPanelTab == 3 ? 1 : 0;
  plot.ChangeGui();
  plot.mClicked = 1;
  if (plot.mWorker) plot.mWorker->mClicked = 1;
  return true;
}

void PlotPage::Fill(const Entity& plot, bool forSale, bool staffed, int64_t money, const Layout& layout) {
  FarmPanel::Show(layout.upgrade, !forSale);
  FarmPanel::Show(layout.buy, forSale);
  if (forSale) {
    FillForSale(plot, money, layout);
    return;
  }
  if (Orvik::GuiButton* upgrade = FarmPanel::Button(layout.upgrade)) {
    // Capped so that a plot at the top asks for its last price and not one past it: level 3 of 3
    // gives min(4, 3) = 3.
    const auto next = std::min<uint16_t>(plot.mUpgrade + 1, plot.mCost.mLastStep);
    Entity::SetUpgradeButton(plot, plot.mCost.GetValue(next), *upgrade);
  }
  FillOrders(plot, staffed, money, layout);
}

int PlotPage::OrderIndex(const std::string& name, const Layout& layout) {
  const auto found = std::find(layout.orders.begin(), layout.orders.end(), name);
  return found == layout.orders.end() ? -1 : static_cast<int>(found - layout.orders.begin());
}

void PlotPage::Order(Entity& plot, uint8_t good, const char* answer) {
  if (!plot.AddOrder(good)) return;
  Orvik::SoundManager::PlayOnce("click_button");
  // A size of 1 after adding means that the queue was empty before.
  if (plot.mOrders.size() == 1) Orvik::SoundManager::PlayOnce(answer);
}

bool PlotPage::PayUpgrade(const Entity& plot, int levels) {
  const CostInfo& cost = plot.mCost;
  // With level 1, opened step 2, last step 3 and levels 3, all three tests let level 2 through; at
  // level 2 the first one refuses, since 3 > 2.
  if (plot.mUpgrade + 1 > cost.mBoughtStep || plot.mUpgrade >= cost.mLastStep || plot.mUpgrade + 1 >= levels)
    return false;
  return FarmPanel::Pay(cost.GetValue(plot.mUpgrade + 1));
}

bool PlotPage::PayPlot(const Entity& plot) {
  if (!FarmPanel::Pay(plot.mCost.GetValue(0))) return false;
  Orvik::SoundManager::PlayOnce("ConstructionOf");
  return true;
}
