#pragma once
// The question before a level: "Yes" plays the level's cut-scene first
// when the map gave one, else starts the level; "No" closes. A whole frame
// is drawn without the dialog before the level or the scene starts.
#include <cstdint>

#include "game/gui/GameDialog.h"

class StartNewLevelGui : public GameDialog {
 public:
  static constexpr int32_t kOpen = 0;
  static constexpr int32_t kDrawn = 1;
  static constexpr int32_t kFaded = 2;
  static constexpr int32_t kActed = 3;
  static constexpr uint16_t kSceneScreen = 3;

  StartNewLevelGui() : GameDialog("StartNewLevelGui", "StartNewLevelGui.gui") {}

  bool Update(Real eltime) override;
  void Draw() override;
  void SetEnabled(bool en) override;

  // Written by the map before it opens the dialog.
  int32_t mLevelIndex = 0;      // 0-based
  int32_t mPendingClip = -1;    // 1..6, or none
  uint8_t mAccepted = 0;
  int32_t mPhase = kOpen;

 protected:
  void OnClick(const std::string& name) override;

 private:
  bool Act();
};
