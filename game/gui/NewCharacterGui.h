#pragma once
// The new-character window. Only its level is kept so far: the window
// itself comes with the dialogs.
#include "engine/util/Singleton.h"

class NewCharacterGui : public Orvik::Singleton<NewCharacterGui> {
 public:
  // Prepares the window for the 0-based level.
  void SetLevel(int levelIndex) { mLevelIndex = levelIndex; }

  int mLevelIndex = -1;
};
