/*
 * Carries a dialog from opening to its answer. SetEnabled shows the window, Update passes on
 * clicks while it is fully open, and Close stores the choice and starts the hiding. Update then
 * waits until the window is closed and hands the stored choice to OnClosed, whose result becomes
 * the result of that frame.
 */
#include "game/gui/GameDialog.h"

#include "engine/gui/GuiElement.h"
#include "engine/gui/GuiManager.h"
#include "game/gui/GameGuiManager.h"
#include "game/gui/GuiWindow.h"
#include "game/main/Main.h"
#include "game/util/GuiClick.h"

void GameDialog::Load() {
  if (mFile.empty() || mWindow) return;
  mWindow = MakeWindow(mTable, mFile);
}

GuiWindow* GameDialog::MakeWindow(const std::string& table, const std::string& file) {
  Orvik::GuiManager* gui = Orvik::GuiManager::Instance();
  if (!gui) return nullptr;
  auto* window = new GuiWindow(table, file);
  gui->AddContainer(window, nullptr);
  window->SetDisabled(true);
  window->mVisible = 0;
  return window;
}

std::string GameDialog::ClickedName() { return GuiClick::Name(); }

void GameDialog::PlayClick() { GuiClick::PlaySound(); }

void GameDialog::ShowDialog(GameMenuType id) {
  Main* main = Main::Instance();
  if (GameGuiManager* dialogs = main ? main->GetGameGuiManager() : nullptr) dialogs->Show(id);
}

Blank* GameDialog::GetDialog(GameMenuType id) {
  Main* main = Main::Instance();
  GameGuiManager* dialogs = main ? main->GetGameGuiManager() : nullptr;
  return dialogs ? dialogs->Get(id) : nullptr;
}

void GameDialog::Close(int choice) {
  if (!mWindow) {
    OnClosed(choice);
    return;
  }
  // The first choice stands: a second Close during the hiding changes nothing.
  if (mWindow->mState == GuiWindow::kHiding) return;
  mChoice = choice;
  mWindow->Hide();
}

bool GameDialog::OnClosed(int) {
  ShowDialog(GMT_NONE);
  return true;
}

bool GameDialog::Update(Real eltime) {
  if (!mWindow) return true;
  mWindow->UpdateWindow(eltime);
  if (mWindow->mState == GuiWindow::kShowing) {
    const std::string clicked = ClickedName();
    if (!clicked.empty() && mWindow->GetByName(clicked)) OnClick(clicked);
  } else if (mWindow->IsClosed() && mChoice >= 0) {
    const int choice = mChoice;
    // Cleared before the call, so each choice is reported once even when OnClosed opens another
    // dialog.
    mChoice = -1;
    return OnClosed(choice);
  }
  return true;
}

void GameDialog::Draw() {
  if (mWindow && mWindow->mVisible) mWindow->Draw();
}

void GameDialog::SetEnabled(bool en) {
  Blank::SetEnabled(en);
  if (!mWindow) return;
  if (en) {
    mWindow->mVisible = 1;
    // A choice left from an earlier showing must not be reported for this one.
    mChoice = -1;
    mWindow->Show();
  } else {
    mWindow->mVisible = 0;
    mWindow->SetDisabled(true);
  }
}
