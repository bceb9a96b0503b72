/*
 * Turns the answer into a level or a scene in steps. A click records the choice and closes the
 * window; once it is closed Update moves mPhase from kOpen to kFaded, Draw moves it on to kDrawn,
 * and the next Update sets kActed and calls Act once. The phases do not run in the order of their
 * values.
 */
#include "game/gui/StartNewLevelGui.h"

#include "engine/log/LogManager.h"
#include "game/gui/GuiWindow.h"
#include "game/main/Game.h"
#include "game/main/Main.h"
#include "game/scene/ScriptMoview.h"
#include "game/profile/Profile.h"

void StartNewLevelGui::SetEnabled(bool en) {
  if (en) Orvik::LogManager::LogAlways("StartNewLevelGui::SetEnabled");
  mAccepted = 0;
  mPhase = kOpen;
  GameDialog::SetEnabled(en);
}

void StartNewLevelGui::OnClick(const std::string& name) {
  if (name == "STARTNEW_OK") {
    PlayClick();
    mAccepted = 1;
    Close(1);
  } else if (name == "STARTNEW_CANCEL") {
    PlayClick();
    Close(0);
  }
}

bool StartNewLevelGui::Update(Real eltime) {
  if (!mWindow) return true;
  mWindow->UpdateWindow(eltime);
  if (mWindow->mState == GuiWindow::kShowing) {
    const std::string clicked = ClickedName();
    if (!clicked.empty() && mWindow->GetByName(clicked)) OnClick(clicked);
    return true;
  }
  if (!mWindow->IsClosed()) return true;
  if (mPhase == kOpen) mPhase = kFaded;
  if (mPhase != kDrawn) return true;
  mPhase = kActed;
  return Act();
}

void StartNewLevelGui::Draw() {
  GameDialog::Draw();
  if (mPhase == kFaded) mPhase = kDrawn;
}

bool StartNewLevelGui::Act() {
  if (!mAccepted) {
    ShowDialog(GMT_NONE);
    return true;
  }
  // Taken and cleared at once, so a clip meant for this level is not played at a later opening.
  const int32_t clip = mPendingClip;
  mPendingClip = -1;
  ScriptMoview* player = ScriptMoview::Instance();
  // Only a scene that exists is played; any other number counts as none.
  if (clip >= 1 && clip <= 6 && player) {
    // The profile is given the clip counted from 0, the player from 1: clip 3 is stored as 2.
    if (Profile* profile = Profile::Instance()) profile->SetCurrentClip(clip - 1);
    player->Play(clip);
    if (Main* main = Main::Instance()) main->SetCurrent(kSceneScreen);
    ShowDialog(GMT_NONE);
    return false;
  }
  Orvik::LogManager::LogAlways("StartNewLevelGui::Update %i", mLevelIndex + 1);
  Game* game = Game::Instance();
  const int32_t level = mLevelIndex + 1;
  // The range is tested before the cast, so the 16-bit level number cannot be cut short.
  const bool started = game && level > 0 && level <= UINT16_MAX && game->StartLevelIntroduced(static_cast<uint16_t>(level));
  if (!started) ShowDialog(GMT_NONE);
  return false;
}
