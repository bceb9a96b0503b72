/*
 * Asks before a player is deleted, switching between two windows by the number of players each
 * time the dialog is enabled. mWindow is the one in use, and the button names OnClick accepts
 * follow from it.
 */
#include "game/gui/DeleteUserGui.h"

#include "engine/log/LogManager.h"
#include "game/gui/GuiWindow.h"
#include "game/profile/Profile.h"

void DeleteUserGui::Load() {
  if (!mNormalWindow) mNormalWindow = MakeWindow("DeleteUserGui", "DeleteUser.gui");
  if (!mWarningWindow) mWarningWindow = MakeWindow("DeleteUserWarningGui", "DeleteUserWarning.gui");
  mWindow = mNormalWindow;
}

void DeleteUserGui::Start() {
  if (mNormalWindow) mNormalWindow->UpdateWindow(0.0f);
  if (mWarningWindow) mWarningWindow->UpdateWindow(0.0f);
}

void DeleteUserGui::SetEnabled(bool en) {
  Orvik::LogManager::LogAlways("DeleteUserGui::SetEnabled");
  Profile* profile = Profile::Instance();
  // One player gives the warning, two the normal window; so does a missing profile.
  GuiWindow* chosen = profile && profile->mUserList.Count() < 2 ? mWarningWindow : mNormalWindow;
  // The window being left is hidden and disabled here, because after the switch mWindow no longer
  // leads to it.
  if (chosen != mWindow && mWindow) {
    mWindow->mVisible = 0;
    mWindow->SetDisabled(true);
  }
  mWindow = chosen;
  GameDialog::SetEnabled(en);
}

void DeleteUserGui::OnClick(const std::string& name) {
  if (name == "DELETE_USER_OK" + Suffix()) {
    PlayClick();
    // With one player left the profile keeps him.
    if (Profile* profile = Profile::Instance()) profile->DeleteUser();
    Close(0);
  } else if (name == "DELETE_USER_CANCEL") {
    PlayClick();
    Close(0);
  }
}

bool DeleteUserGui::OnClosed(int) {
  if (mWindow) {
    mWindow->mVisible = 0;
    mWindow->SetDisabled(true);
  }
  ShowDialog(GMT_PROFILES);
  return true;
}
