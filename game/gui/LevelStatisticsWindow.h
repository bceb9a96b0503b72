#pragma once
// The window a won level ends with: the level, its time and its cup, and
// one button that adds the level's bonus to the player's money, does the
// won level's bookkeeping once and goes back to the map.
#include <cstdint>
#include <string>

#include "game/gui/GameDialog.h"

class LevelStatisticsWindow : public GameDialog {
 public:
  static constexpr const char* kOkButton = "LEV_STAT_OK_BUTTON";

  LevelStatisticsWindow() : GameDialog("LevelStatisticsWindow", "LevelStatistics.gui") {}

  // Showing fills in the result of the level just won.
  void SetEnabled(bool en) override;
  // Leaves the level: bonus, bookkeeping, map, saves. Once per showing.
  void Finish();

  bool mFinished = false;

 protected:
  void OnClick(const std::string& name) override;
};
