#pragma once
// The pause menu: back to the game, the map, the main menu (both saved at
// once, then asked again, in words that say whether the save held), a
// restart (asked, not saved) or the options.
// While it is open the HUD takes no clicks.
#include <cstdint>

#include "game/gui/GameDialog.h"

class GameMenu : public GameDialog {
 public:
  static constexpr int kContinue = 0;
  static constexpr int kFollowUp = 1;
  static constexpr int kSettings = 2;

  GameMenu() : GameDialog("GameMenu", "GameMenu.gui") {}

  void SetEnabled(bool en) override;
  // The HUD's shown sub-panel and "TopInfo" stop (false) or take clicks
  // again (true).
  static void HudInPlay(bool inPlay);

 protected:
  void OnClick(const std::string& name) override;
  bool OnClosed(int choice) override;

 private:
  // The yes/no dialog's question.
  static void AskYesNo(int32_t mode);
};
