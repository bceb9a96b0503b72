#include "game/gui/ExitGui.h"

#include "game/util/GameFlags.h"

void ExitGui::OnClick(const std::string& name) {
  if (name == "EXIT_GAME_OK") Close(kLeave);
  if (name == "EXIT_GAME_CANCEL") Close(kStay);
}

bool ExitGui::OnClosed(int choice) {
  if (choice == kLeave) gQuit = 1;
  return GameDialog::OnClosed(choice);
}
