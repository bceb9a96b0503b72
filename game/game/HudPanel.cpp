/*
 * Makes a GUI element visible and enabled, or hidden and disabled.
 */
#include "game/game/HudPanel.h"

#include "engine/gui/GuiElement.h"

void HudPanel::ShowElement(Orvik::GuiElement* element, bool shown) {
  if (!element) return;
  element->mVisible = shown ? 1 : 0;
  element->mDisabled = shown ? 0 : 1;
}
