#pragma once
// The options dialog (volumes, full screen, tips, cursor). A stand-in: it
// shows nothing and hands back on its first update, to the pause menu when
// it was opened from there.
#include <cstdint>

#include "game/gui/GameDialog.h"

class Options : public GameDialog {
 public:
  bool Update(Real) override {
    const bool back = mReturnToMenu != 0;
    mReturnToMenu = 0;
    ShowDialog(back ? GMT_GAME_MENU : GMT_NONE);
    return true;
  }

  // Closing goes back to the pause menu.
  uint8_t mReturnToMenu = 0;
};
