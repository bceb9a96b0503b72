#pragma once
// The delete confirmation of the user selection. With fewer than two
// players it shows its warning window instead (elements with "_WARNING"),
// whose OK deletes nobody: the last player stays. Either way it goes back
// to the user selection.
#include "game/gui/GameDialog.h"

class DeleteUserGui : public GameDialog {
 public:
  DeleteUserGui() : GameDialog("DeleteUserGui", "DeleteUser.gui") {}

  void Load() override;
  void Start() override;
  void SetEnabled(bool en) override;

  std::string Suffix() const { return mWindow == mWarningWindow ? "_WARNING" : ""; }

  GuiWindow* mNormalWindow = nullptr;  // owned by the GUI manager
  GuiWindow* mWarningWindow = nullptr;

 protected:
  void OnClick(const std::string& name) override;
  bool OnClosed(int choice) override;
};
