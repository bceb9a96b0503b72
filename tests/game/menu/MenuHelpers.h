#pragma once
// Helpers for the real game on the fixed-step driver: a task window that
// stays open so that a test sees it shown, and clicks on a named element
// queued for the next frame, as the GUI queues a press and release on it.
#include <string>

#include "engine/gui/GuiContainer.h"
#include "engine/gui/GuiManager.h"
#include "engine/gui/GuiText.h"
#include "game/gui/GameDialog.h"
#include "game/gui/GameGuiManager.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/YesNoAlertGui.h"
#include "game/main/Main.h"
#include "game/profile/Profile.h"
#include "game/util/GameFlags.h"
#include "tests/support/GameDriver.h"

namespace MenuTest {

// Stands for the level task window and stays open until closed.
class HeldTaskWindow : public GameDialog {
 public:
  void SetEnabled(bool en) override {
    GameDialog::SetEnabled(en);
    if (en) ++mShows;
  }
  int mShows = 0;
};

inline GameGuiManager& Dialogs(TestSupport::GameDriver& game) { return *game.TheMain().GetGameGuiManager(); }
inline GameMenuType Dialog(TestSupport::GameDriver& game) { return Dialogs(game).GetCurrentId(); }

// The game at its menu, its task window held open.
inline bool StartHeld(TestSupport::GameDriver& game) {
  if (!game.Start()) return false;
  GameGuiManager& dialogs = Dialogs(game);
  delete dialogs.mDialogs[GMT_TASK_LEVEL];
  dialogs.mDialogs[GMT_TASK_LEVEL] = new HeldTaskWindow();
  return true;
}

inline bool Press(Orvik::GuiContainer* container, const std::string& name) {
  Orvik::GuiElement* element = container ? container->GetByName(name) : nullptr;
  if (!element) return false;
  Orvik::GuiManager::Instance()->mMessages.push_back(element);
  return true;
}

inline bool PressIn(TestSupport::GameDriver& game, GameMenuType id, const std::string& name) {
  auto* dialog = dynamic_cast<GameDialog*>(Dialogs(game).Get(id));
  return dialog && Press(dialog->mWindow, name);
}

// The damaged-file question's text, or null when no question holds one.
inline Orvik::GuiText* DamagedText(TestSupport::GameDriver& game) {
  auto* ask = dynamic_cast<YesNoAlertGui*>(Dialogs(game).Get(GMT_YES_NO));
  return ask && ask->mWindow ? dynamic_cast<Orvik::GuiText*>(ask->mWindow->GetByName(YesNoAlertGui::kDamagedText))
                             : nullptr;
}

// The game started to its damaged-file question, shown and in place: the
// question's text, or null when it did not come.
inline Orvik::GuiText* StartToDamagedQuestion(TestSupport::GameDriver& game) {
  if (!game.Start() || !game.StepUntil([&] { return Dialog(game) == GMT_YES_NO; }, 60)) return nullptr;
  game.Step(30);
  return DamagedText(game);
}

// A user of our own, so that levels have save files.
inline void BecomeUser(Profile& profile) {
  gUsersLoaded = true;
  profile.mUserId = 3;
}

}  // namespace MenuTest
