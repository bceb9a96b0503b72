/*
 * Creates the dialogs, keeps them in a map by id and runs at most one at a time. Show disables
 * them all, enables the one asked for and sets the global pause and click locks to match, so a
 * change of dialog has to go through it. Update and Draw then reach only the current dialog, apart
 * from the reward check.
 */
#include "game/gui/GameGuiManager.h"

#include "engine/app/InputManager.h"
#include "engine/app/TimerManager.h"
#include "game/gui/AboutGui.h"
#include "game/gui/AchievementSystemGui.h"
#include "game/gui/ContinueLevelGui.h"
#include "game/gui/DeleteUserGui.h"
#include "game/gui/ExitGui.h"
#include "game/gui/GameMenu.h"
#include "game/gui/LevelStatisticsWindow.h"
#include "game/gui/NewCharacterGui.h"
#include "game/gui/Options.h"
#include "game/gui/PlayerSelectGui.h"
#include "game/gui/RewardAlertSystemGui.h"
#include "game/gui/StartNewLevelGui.h"
#include "game/gui/StoreHouseGUI.h"
#include "game/gui/TaskLevelGui.h"
#include "game/gui/TypeNameGui.h"
#include "game/gui/YesNoAlertGui.h"
#include "game/util/GameFlags.h"

GameGuiManager::GameGuiManager() {
  mDialogs[GMT_STORE_HOUSE] = new StoreHouseGUI();
  mDialogs[GMT_TASK_LEVEL] = new TaskLevelGui();
  mDialogs[GMT_LEVEL_STATISTICS] = new LevelStatisticsWindow();
  mDialogs[GMT_GAME_MENU] = new GameMenu();
  mDialogs[GMT_ABOUT] = new AboutGui();
  mDialogs[GMT_OPTIONS] = new Options();
  mDialogs[GMT_ACHIEVEMENTS] = new AchievementSystemGui();
  mDialogs[GMT_PROFILES] = new PlayerSelectGui();
  mDialogs[GMT_TYPE_NAME] = new TypeNameGui();
  mDialogs[GMT_DELETE_USER] = new DeleteUserGui();
  mDialogs[GMT_YES_NO] = new YesNoAlertGui();
  mDialogs[GMT_START_LEVEL] = new StartNewLevelGui();
  mDialogs[GMT_CONTINUE_LEVEL] = new ContinueLevelGui();
  mRewardWindow = new RewardAlertSystemGui();
  // The same object under two names: the map owns it, and mRewardWindow only gives access to its
  // own type, so the destructor deletes it once, through the map.
  mDialogs[GMT_REWARD] = mRewardWindow;
  mDialogs[GMT_NEW_CHARACTER] = new NewCharacterGui();
  mDialogs[GMT_EXIT] = new ExitGui();
}

GameGuiManager::~GameGuiManager() {
  for (auto& [id, dialog] : mDialogs) delete dialog;
  mDialogs.clear();
  mCurrent = nullptr;
  mRewardWindow = nullptr;
}

void GameGuiManager::Load() {
  for (auto& [id, dialog] : mDialogs) dialog->Load();
}

void GameGuiManager::Start() {
  for (auto& [id, dialog] : mDialogs) {
    dialog->Start();
    dialog->SetEnabled(false);
  }
}

bool GameGuiManager::Update(Real) {
  // Runs before the test for a current dialog, so rewards are also checked on frames when none is
  // open.
  if (mRewardWindow) mRewardWindow->CheckNewRewards();
  if (!mCurrent) return true;
  // Dialogs run on the timer's own step, whatever the caller passes.
  const Orvik::TimerManager* timer = Orvik::TimerManager::Instance();
  return mCurrent->Update(timer ? timer->mDeltaTime : 0.0f);
}

void GameGuiManager::Draw() {
  if (mCurrent) mCurrent->Draw();
}

Blank* GameGuiManager::Get(GameMenuType id) const {
  const auto found = mDialogs.find(id);
  return found == mDialogs.end() ? nullptr : found->second;
}

void GameGuiManager::Show(GameMenuType id) {
  mCurrentId = id;
  // Asking again for the dialog already shown neither restarts its window nor touches the locks.
  if (id == mLastId) return;
  mLastId = id;
  // Disabled before the new one is enabled, so two windows are never enabled together.
  for (auto& [dialogId, dialog] : mDialogs) dialog->SetEnabled(false);
  mCurrent = Get(id);
  if (mCurrent) {
    mCurrent->SetEnabled(true);
  } else {
    // GMT_NONE and ids without a dialog end here; the pause and both locks are then released
    // below.
    mCurrentId = GMT_NONE;
  }
  const bool shown = mCurrent != nullptr;
  gGamePaused = shown;
  // Only a click still held when the window opens is the opening one, and
  // its release clears the lock; a window opened on a button's release or
  // by a key has no click to hold, and locking would swallow the next one.
  const Orvik::InputManager* input = Orvik::InputManager::Instance();
  gClickLocked = shown && input && input->mLeftButton != 0;
  gSelectLocked = shown;
}
