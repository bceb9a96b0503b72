#pragma once
// The user selection: the players' list, OK to switch to the chosen one,
// Cancel to keep the current one, and the ways to the name entry (a new
// player) and the delete confirmation. Its list element shows the
// profile's user list: a click in it selects there.
#include <cstdint>

#include "game/gui/GameDialog.h"

namespace Orvik {
class GuiList;
}

class PlayerSelectGui : public GameDialog {
 public:
  enum Choice { kDone = 0, kCreate = 1, kDelete = 2 };

  PlayerSelectGui() : GameDialog("Profiles", "Profiles.gui") {}

  bool Update(Real eltime) override;
  void Draw() override;
  void SetEnabled(bool en) override;

  Orvik::GuiList* GetList() const;
  // Shows the profile's rows and selection in the list element; a row the
  // player picked there since becomes the profile's selection first.
  void SyncList();

 protected:
  void OnClick(const std::string& name) override;
  bool OnClosed(int choice) override;

  int mShownSelection = -1;
};
