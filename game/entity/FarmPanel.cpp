#include "game/entity/FarmPanel.h"

#include "engine/gui/GuiButton.h"
#include "engine/gui/GuiContainer.h"
#include "engine/gui/GuiElement.h"
#include "engine/gui/GuiManager.h"
#include "engine/script/TextConversion.h"
#include "game/gui/GamePanel.h"

namespace {
constexpr uint16_t kLockedFrame = 1;
}  // namespace

Orvik::GuiElement* FarmPanel::Element(const std::string& name) {
  // The HUD has no sub-panel containers yet.
  (void)name;
  return nullptr;
}

Orvik::GuiButton* FarmPanel::Button(const std::string& name) {
  return dynamic_cast<Orvik::GuiButton*>(Element(name));
}

void FarmPanel::Show(const std::string& name, bool shown) {
  if (Orvik::GuiElement* element = Element(name)) element->mVisible = shown ? 1 : 0;
}

const Orvik::GuiElement* FarmPanel::Message() {
  Orvik::GuiManager* gui = Orvik::GuiManager::Instance();
  if (!gui || gui->mMessages.empty()) return nullptr;
  return gui->mMessages.front();
}

void FarmPanel::SetCaptionOffset(Orvik::GuiButton& button, float x, float y) {
  for (auto& caption : button.mCaptions) {
    const float width = caption.mArea.right - caption.mArea.left;
    const float height = caption.mArea.bottom - caption.mArea.top;
    caption.mArea = Orvik::Rect(x, y, x + width, y + height);
  }
}

void FarmPanel::SetPrice(Orvik::GuiButton& button, int64_t price) {
  button.SetText(Orvik::AnsiToUtf16(Orvik::ToString(static_cast<int>(price))));
}

void FarmPanel::ShowOrderButton(Orvik::GuiButton& button, uint16_t price, int64_t money) {
  button.mVisible = 1;
  button.mDisabled = price > money ? 1 : 0;
  button.SetAlpha(1.0f);
  button.SetFrame(0);
  SetCaptionOffset(button, 15.0f, 5.0f);
  SetPrice(button, price);
}

void FarmPanel::LockOrderButton(Orvik::GuiButton& button) {
  button.mDisabled = 1;
  button.SetFrame(kLockedFrame);
  SetCaptionOffset(button, 1.0f, 0.0f);
  button.SetText(u"");
}
