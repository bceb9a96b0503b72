#pragma once
// The pause menu, opened when the window loses the focus during a level.
// So far it offers only to go back to the game.
#include "game/gui/GameDialog.h"

class GameMenu : public GameDialog {
 public:
  GameMenu() : GameDialog("GameMenu", "GameMenu.gui") {}

 protected:
  void OnClick(const std::string& name) override {
    if (name == "GAMEMENU_RESUME") Close(0);
  }
};
