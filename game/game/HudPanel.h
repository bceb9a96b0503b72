#pragma once
// The HUD under the field as the level's objects see it: the shown
// sub-panel, the page values an object fills in, the tab owner and the goal
// flags. The HUD itself lives above the level and derives from this.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/util/Vector2.h"

namespace Orvik {
class GuiContainer;
class GuiElement;
}  // namespace Orvik
class Clickable;

class HudPanel {
 public:
  virtual ~HudPanel() = default;

  // Shows a sub-panel; 0 also clears the page values.
  virtual void SetCurrent(uint16_t index) = 0;
  // The sub-panel of an object kind; a kind without one empties the panel.
  virtual void SetCurrentByType(uint8_t type) = 0;
  // The shown sub-panel's container; null before the HUD is loaded.
  virtual Orvik::GuiContainer* CurrentPanel() const = 0;
  // The named element of the shown sub-panel; null when it lacks one.
  virtual Orvik::GuiElement* GetElement(const std::string& name) const = 0;
  // The HUD's strip and the raised part of the shown sub-panel.
  virtual bool Contains(const Orvik::Vector2& point) const = 0;
  // Shown: visible and taking input; hidden: neither. Null is skipped.
  static void ShowElement(Orvik::GuiElement* element, bool shown);

  uint16_t mCurrentPanel = 0;
  int32_t mPanelParam = -1;
  // The object whose two tabs are shown; null when the sub-panel has none.
  Clickable* mTabOwner = nullptr;
  int32_t mUpgradeLevel = 0;
  int32_t mUpgradeCount = 0;
  // A set bit: that goal's completion is still to be announced; a goal
  // past the end counts as announced.
  std::vector<bool> mGoalPending;
};
