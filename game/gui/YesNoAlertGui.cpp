#include "game/gui/YesNoAlertGui.h"

#include "engine/gui/GuiElement.h"
#include "engine/log/LogManager.h"
#include "game/game/LevelTaskInfo.h"
#include "game/gui/GuiWindow.h"
#include "game/main/Game.h"
#include "game/main/Main.h"

namespace {
constexpr uint16_t kMainMenuScreen = 2;
}

void YesNoAlertGui::SetEnabled(bool en) {
  if (mWindow) {
    Orvik::GuiElement* leave = mWindow->GetByName(kLeaveText);
    Orvik::GuiElement* restart = mWindow->GetByName(kRestartText);
    if (leave) leave->mVisible = mMode == kToMainMenu || mMode == kToMap;
    if (restart) restart->mVisible = mMode == kRestart;
  }
  mAnswered = 0;
  GameDialog::SetEnabled(en);
}

void YesNoAlertGui::OnClick(const std::string& name) {
  if (name == "YESNO_OK") {
    PlayClick();
    mAnswered = 1;
    Close(mMode);
  } else if (name == "YESNO_CANCEL") {
    PlayClick();
    mMode = kBackToMenu;
    mAnswered = 1;
    Close(mMode);
  }
}

bool YesNoAlertGui::OnClosed(int) {
  if (!mAnswered) {
    ShowDialog(GMT_NONE);
    return true;
  }
  Game* game = Game::Instance();
  switch (mMode) {
    case kToMainMenu:
      ShowDialog(GMT_NONE);
      if (Main* main = Main::Instance()) main->SetCurrent(kMainMenuScreen);
      return true;
    case kToMap:
      ShowDialog(GMT_NONE);
      if (game) game->ReturnToMap();
      return true;
    case kRestart: {
      const LevelTaskInfo* task = LevelTaskInfo::Instance();
      const uint16_t level = task ? task->mLevel : 0;
      Orvik::LogManager::LogAlways("YesNoAlertGui::Update %i", level);
      if (game && level > 0) {
        game->StartLevelUnderTask(level);
      } else {
        ShowDialog(GMT_NONE);
      }
      return false;
    }
    case kBackToMenu:
      ShowDialog(GMT_GAME_MENU);
      return true;
    default:
      ShowDialog(GMT_NONE);
      return true;
  }
}
