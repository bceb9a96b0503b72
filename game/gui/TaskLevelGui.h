#pragma once
// The level task window, shown when a level starts. A stand-in: it shows
// nothing and hands the level back on its first update.
#include "game/gui/GameDialog.h"

class TaskLevelGui : public GameDialog {
 public:
  bool Update(Real) override {
    ShowDialog(GMT_NONE);
    return true;
  }
};
