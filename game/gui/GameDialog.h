#pragma once
// What every dialog shares: an optional window from a ".gui" layout, shown
// when the dialog is enabled and hidden when it is not. A dialog without a
// layout is a stand-in that shows nothing yet.
#include <string>

#include "game/util/Blank.h"
#include "game/util/GameMenuType.h"

class GuiWindow;

class GameDialog : public Blank {
 public:
  GameDialog() { mEnabled = false; }
  // A dialog with a window built from the table of a ".gui" file.
  GameDialog(std::string table, std::string file) : mTable(std::move(table)), mFile(std::move(file)) {
    mEnabled = false;
  }

  void Load() override;
  void Start() override {}
  // Moves the window; once it has faded out after a choice, OnClosed runs.
  bool Update(Real eltime) override;
  void Draw() override;
  void SetEnabled(bool en) override;

  // The name of the element clicked this frame, or empty.
  static std::string ClickedName();
  // The sound of a handled click, "click_button" (nothing when missing).
  static void PlayClick();
  // Shows a dialog by id, when the dialog manager exists.
  static void ShowDialog(GameMenuType id);
  // The dialog of an id, when the dialog manager exists.
  static Blank* GetDialog(GameMenuType id);
  // A window of a ".gui" layout, attached to the GUI manager, hidden and
  // disabled; null without a GUI manager.
  static GuiWindow* MakeWindow(const std::string& table, const std::string& file);
  // Starts hiding the window; OnClosed runs when it has gone.
  void Close(int choice);

  GuiWindow* mWindow = nullptr;  // owned by the GUI manager
  std::string mTable;
  std::string mFile;
  int mChoice = -1;

 protected:
  // A click on one of the window's elements, by its name.
  virtual void OnClick(const std::string&) {}
  // The window has gone after Close(choice); most dialogs then close.
  virtual bool OnClosed(int choice);
};
