#include "game/gui/GameMenu.h"

#include "engine/gui/GuiContainer.h"
#include "game/gui/GamePanel.h"
#include "game/gui/Options.h"
#include "game/gui/YesNoAlertGui.h"
#include "game/profile/Profile.h"

void GameMenu::HudInPlay(bool inPlay) {
  GamePanel* panel = GamePanel::Instance();
  if (!panel) return;
  if (Orvik::GuiContainer* shown = panel->CurrentPanel()) shown->SetDisabled(!inPlay);
  for (Orvik::GuiContainer* top : panel->mTopInfo) {
    top->SetDisabled(false);
    if (inPlay) continue;
    // Laid out once more, so that it shows as it was, then frozen.
    top->Update();
    top->SetDisabled(true);
  }
}

void GameMenu::AskYesNo(int32_t mode) {
  if (auto* ask = dynamic_cast<YesNoAlertGui*>(GetDialog(GMT_YES_NO))) ask->mMode = mode;
}

void GameMenu::SetEnabled(bool en) {
  if (en) HudInPlay(false);
  GameDialog::SetEnabled(en);
}

void GameMenu::OnClick(const std::string& name) {
  // Any element of the menu sounds, also one that does nothing.
  PlayClick();
  if (name == "GAMEMENU_CONTINUE_BUTTON") {
    Close(kContinue);
    HudInPlay(true);
  } else if (name == "GAMEMENU_MAPE_BUTTON" || name == "GAMEMENU_MAINMENU_BUTTON") {
    AskYesNo(name == "GAMEMENU_MAPE_BUTTON" ? YesNoAlertGui::kToMap : YesNoAlertGui::kToMainMenu);
    // Saved before the question, so that it says whether the level is kept.
    Profile* profile = Profile::Instance();
    const bool kept = !profile || profile->SaveLevel();
    if (auto* ask = dynamic_cast<YesNoAlertGui*>(GetDialog(GMT_YES_NO))) ask->mLevelUnsaved = !kept;
    Close(kFollowUp);
  } else if (name == "GAMEMENU_RESTART_BUTTON") {
    AskYesNo(YesNoAlertGui::kRestart);
    Close(kFollowUp);
  } else if (name == "GAMEMENU_SETTINGS_BUTTON") {
    Close(kSettings);
  }
}

bool GameMenu::OnClosed(int choice) {
  if (choice == kSettings) {
    ShowDialog(GMT_OPTIONS);
    if (auto* options = dynamic_cast<Options*>(GetDialog(GMT_OPTIONS))) options->mReturnToMenu = 1;
  } else if (choice == kFollowUp) {
    ShowDialog(GMT_YES_NO);
  } else {
    ShowDialog(GMT_NONE);
  }
  return true;
}
