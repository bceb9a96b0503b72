/*
 * Answers questions about the present click from the shared GUI, sound and input managers and
 * keeps no state itself. A missing manager gives an empty name, no sound, or a button that counts
 * as up.
 */
#include "game/util/GuiClick.h"

#include "engine/app/InputManager.h"
#include "engine/gui/GuiElement.h"
#include "engine/gui/GuiManager.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundManager.h"

std::string GuiClick::Name() {
  Orvik::GuiManager* gui = Orvik::GuiManager::Instance();
  if (!gui || gui->mMessages.empty() || !gui->mMessages.front()) return {};
  return gui->mMessages.front()->mName;
}

void GuiClick::PlaySound() {
  Orvik::SoundManager* sounds = Orvik::SoundManager::Instance();
  if (!sounds) return;
  if (Orvik::Sound* sound = sounds->GetSound("click_button")) sound->Play(false);
}

bool GuiClick::ButtonDown() {
  const Orvik::InputManager* input = Orvik::InputManager::Instance();
  return input && input->mLeftButton != 0;
}
