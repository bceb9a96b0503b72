#pragma once
// The exit confirmation. "Yes" ends the program on the frame it is
// clicked: the window closes as when the player closes it, which saves
// their files. "No" fades the dialog out.
#include "game/gui/GameDialog.h"

class ExitGui : public GameDialog {
 public:
  static constexpr int kStay = 0;
  static constexpr int kLeave = 1;

  ExitGui() : GameDialog("ExitGui", "ExitGui.gui") {}

  bool Update(Real eltime) override;

 protected:
  void OnClick(const std::string& name) override;
  bool OnClosed(int choice) override;

  bool mLeaving = false;
};
