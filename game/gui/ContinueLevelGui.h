#pragma once
// The offer to continue the level saved in progress: "Yes" loads it, "No"
// deletes the save at the click.
#include <cstdint>

#include "game/gui/GameDialog.h"

class ContinueLevelGui : public GameDialog {
 public:
  static constexpr int kDeclined = 0;
  static constexpr int kAccepted = 1;

  ContinueLevelGui() : GameDialog("ContinueLevelGui", "ContinueLevelGui.gui") {}

  // 0-based; written by the map before it opens the dialog.
  int32_t mLevelIndex = 0;

 protected:
  void OnClick(const std::string& name) override;
  bool OnClosed(int choice) override;
};
