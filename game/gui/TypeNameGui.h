#pragma once
// The name entry of a new player: OK or a fresh Enter takes the typed name
// (a blank one is ignored, one already listed is refused with the
// wrong-name text until the name changes), adds the player to the user
// list and makes him current. While nobody is listed it shows its
// first-run window, whose elements carry "_FIRST". Enter takes its turn
// among the keys typed before it, and OK waits for them, so a name typed
// faster than the frames is taken whole.
#include <string>

#include "game/gui/GameDialog.h"

namespace Orvik {
class GuiEdit;
class GuiText;
}  // namespace Orvik

class TypeNameGui : public GameDialog {
 public:
  static constexpr int kEnterKey = 13;
  enum Choice { kCreated = 0, kBack = 1 };

  TypeNameGui() : GameDialog("TypeNameGui", "TypeNameGui.gui") {}

  void Load() override;
  void Start() override;
  bool Update(Real eltime) override;
  void SetEnabled(bool en) override;

  // "" in the normal window, "_FIRST" in the first-run one.
  std::string Suffix() const { return mWindow == mFirstWindow ? "_FIRST" : ""; }
  Orvik::GuiEdit* GetEdit() const;
  Orvik::GuiText* GetHint() const;
  // The typed name, as OK takes it; false when it was refused or ignored.
  bool TakeName();

  GuiWindow* mNormalWindow = nullptr;  // owned by the GUI manager
  GuiWindow* mFirstWindow = nullptr;
  std::u16string mRejected;
  bool mHasRejected = false;
  std::string mHintKey;
  std::string mWrongKey;
  // Shown when the list holds as many players as it may.
  std::string mFullKey;
  // OK was clicked while keys typed before it still waited for the edit.
  bool mOkWaiting = false;

 protected:
  void OnClick(const std::string& name) override;
  bool OnClosed(int choice) override;
};
