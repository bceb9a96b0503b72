#pragma once
// The exit confirmation: "yes" asks the program to end (gQuit), "no"
// closes the dialog.
#include "game/gui/GameDialog.h"

class ExitGui : public GameDialog {
 public:
  static constexpr int kStay = 0;
  static constexpr int kLeave = 1;

  ExitGui() : GameDialog("ExitGui", "ExitGui.gui") {}

 protected:
  void OnClick(const std::string& name) override;
  bool OnClosed(int choice) override;
};
