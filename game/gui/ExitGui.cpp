#include "game/gui/ExitGui.h"

#include "game/util/GameFlags.h"

void ExitGui::OnClick(const std::string& name) {
  if (name == "EXIT_GAME_OK") {
    PlayClick();
    Close(kLeave);
    mLeaving = true;
  }
  if (name == "EXIT_GAME_CANCEL") {
    PlayClick();
    Close(kStay);
  }
}

bool ExitGui::Update(Real eltime) {
  const bool going = GameDialog::Update(eltime);
  if (!mLeaving) return going;
  mLeaving = false;
  // The frame loop sees the request at once and closes the window.
  gQuit = 1;
  return false;
}

bool ExitGui::OnClosed(int choice) {
  GameDialog::OnClosed(choice);
  return false;
}
