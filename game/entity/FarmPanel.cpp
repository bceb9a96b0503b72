/*
 * Static helpers that look up elements of the current HUD sub-panel by name, dress an order button
 * as open or locked, and charge the level's money. No state is kept here: lookups and payments ask
 * the level shell, GUI manager or task afresh, and a missing one gives null or false.
 */
#include "game/entity/FarmPanel.h"

#include "engine/gui/GuiButton.h"
#include "engine/gui/GuiContainer.h"
#include "engine/gui/GuiElement.h"
#include "engine/gui/GuiManager.h"
#include "engine/script/TextConversion.h"
#include "game/game/HudPanel.h"
#include "game/game/LevelShell.h"
#include "game/game/LevelTaskInfo.h"

namespace {
// The padlock of the order pictures.
constexpr uint16_t kLockedFrame = 0;
}  // namespace

Orvik::GuiElement* FarmPanel::Element(const std::string& name) {
  HudPanel* panel = _GetLevelShell().GetPanel();
  return panel ? panel->GetElement(name) : nullptr;
}

// Null both for a missing element and for one that is not a button.
Orvik::GuiButton* FarmPanel::Button(const std::string& name) {
  return dynamic_cast<Orvik::GuiButton*>(Element(name));
}

void FarmPanel::Show(const std::string& name, bool shown) { HudPanel::ShowElement(Element(name), shown); }

const Orvik::GuiElement* FarmPanel::Message() {
  Orvik::GuiManager* gui = Orvik::GuiManager::Instance();
  if (!gui || gui->mMessages.empty()) return nullptr;
  return gui->mMessages.front();
}

void FarmPanel::SetCaptionOffset(Orvik::GuiButton& button, float x, float y) {
  button.mStateAnimations[Orvik::GuiButton::kDisabled].mOffset = Orvik::Vector2(x, y);
}

void FarmPanel::SetPrice(Orvik::GuiButton& button, int64_t price) {
  button.SetText(Orvik::AnsiToUtf16(Orvik::ToString(static_cast<int>(price))));
}

// A price equal to the money stays usable: 50 against 50 enables the button, 51 disables it.
// Frame, offset and text are set again because the same button may have worn the padlock before.
void FarmPanel::ShowOrderButton(Orvik::GuiButton& button, uint16_t icon, uint16_t price, int64_t money) {
  HudPanel::ShowElement(&button, true);
  button.mDisabled = price > money ? 1 : 0;
  button.SetAlpha(1.0f);
  button.SetFrame(icon);
  SetCaptionOffset(button, 15.0f, 5.0f);
  SetPrice(button, price);
}

void FarmPanel::LockOrderButton(Orvik::GuiButton& button) {
  HudPanel::ShowElement(&button, true);
  button.mDisabled = 1;
  button.SetFrame(kLockedFrame);
  SetCaptionOffset(button, 1.0f, 0.0f);
  button.SetCaption("");
  button.SetText(u"");
}

bool FarmPanel::Pay(uint32_t price) {
  LevelTaskInfo* task = LevelTaskInfo::Instance();
  return task && task->Spend(price);
}
