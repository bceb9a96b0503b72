/*
 * Turns the two buttons into a choice handed to Close, and acts on that choice in OnClosed.
 */
#include "game/gui/ContinueLevelGui.h"

#include "game/profile/Profile.h"

void ContinueLevelGui::OnClick(const std::string& name) {
  if (name == "CONTINUE_OK") {
    PlayClick();
    Close(kAccepted);
  } else if (name == "CONTINUE_CANCEL") {
    PlayClick();
    // The choice is final: the save goes now, not after the fade.
    if (Profile* profile = Profile::Instance()) profile->DeleteLevelSave();
    Close(kDeclined);
  }
}

bool ContinueLevelGui::OnClosed(int choice) {
  Profile* profile = Profile::Instance();
  // Without a profile nothing can be loaded, so an accepted offer then ends like a declined one.
  if (choice != kAccepted || !profile) {
    ShowDialog(GMT_NONE);
    return true;
  }
  profile->mLevelIndex = mLevelIndex;
  profile->LoadLevel();
  return false;
}
