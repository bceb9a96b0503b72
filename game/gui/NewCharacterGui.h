#pragma once
// The new-character window. A stand-in: it keeps the level and shows the
// level's task window in its place.
#include "engine/util/Singleton.h"
#include "game/gui/GameDialog.h"

class NewCharacterGui : public GameDialog, public Orvik::Singleton<NewCharacterGui> {
 public:
  // Prepares the window for the 0-based level.
  void SetLevel(int levelIndex) {
    mLevelIndex = levelIndex;
    ShowDialog(GMT_TASK_LEVEL);
  }

  int mLevelIndex = -1;
};
