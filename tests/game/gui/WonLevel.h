#pragma once
// The real game on the fixed-step driver with level 1 won by its state:
// the level runs, then its goals are met through the level's own task
// record, as sales would meet them, and the level opens the statistics
// window a second later.
#include <filesystem>
#include <string>

#include "game/game/LevelTaskInfo.h"
#include "game/gui/GameGuiManager.h"
#include "game/gui/LevelStatisticsWindow.h"
#include "game/gui/RewardAlertSystemGui.h"
#include "game/records/Achievement.h"
#include "game/records/AchievementSystem.h"
#include "game/main/Main.h"
#include "game/profile/Profile.h"
#include "tests/game/menu/MenuHelpers.h"
#include "tests/support/GameDriver.h"

namespace WonLevel {

inline LevelStatisticsWindow& Window(TestSupport::GameDriver& game) {
  return *dynamic_cast<LevelStatisticsWindow*>(MenuTest::Dialogs(game).Get(GMT_LEVEL_STATISTICS));
}

// Level 1 under way for a user with save files, its task window closed.
inline bool Play(TestSupport::GameDriver& game) {
  if (!game.Start()) return false;
  MenuTest::BecomeUser(game.TheProfile());
  if (!game.StartLevel(1)) return false;
  return game.StepUntil([&] { return game.TheMain().mCurrent == 0 && MenuTest::Dialog(game) == GMT_NONE; });
}

// The cup times, in seconds.
inline void SetCupTimes(int goldSeconds, int silverSeconds) {
  LevelTaskInfo& task = *LevelTaskInfo::Instance();
  task.mGoldMinutes = static_cast<uint8_t>(goldSeconds / 60);
  task.mGoldSeconds = static_cast<uint8_t>(goldSeconds % 60);
  task.mSilverMinutes = static_cast<uint8_t>(silverSeconds / 60);
  task.mSilverSeconds = static_cast<uint8_t>(silverSeconds % 60);
}

// Meets every goal, as sales would; runs frames until the level has opened
// the window.
inline bool Win(TestSupport::GameDriver& game) {
  LevelTaskInfo& task = *LevelTaskInfo::Instance();
  for (LevelTaskInfo::Obj* goal : task.mGoals)
    while (goal->remaining > 0) task.UpdateTask(-1, goal->good);
  return game.StepUntil([&] { return MenuTest::Dialog(game) == GMT_LEVEL_STATISTICS; });
}

// The window opened on a clock of `seconds`, as the level opens it.
inline LevelStatisticsWindow& ShowAt(TestSupport::GameDriver& game, float seconds, int goldSeconds = 240,
                                     int silverSeconds = 360) {
  SetCupTimes(goldSeconds, silverSeconds);
  LevelTaskInfo::Instance()->mTime = seconds;
  MenuTest::Dialogs(game).Show(GMT_LEVEL_STATISTICS);
  return Window(game);
}

// As the player does on the map: each reward window the win brought is
// waited for and closed by its OK.
inline bool CloseRewards(TestSupport::GameDriver& game) {
  auto* rewards = dynamic_cast<RewardAlertSystemGui*>(MenuTest::Dialogs(game).Get(GMT_REWARD));
  for (int shown = 0; shown < 20 && rewards && MenuTest::Dialog(game) == GMT_REWARD; ++shown) {
    const std::size_t waiting = rewards->mQueue.size();
    if (!game.StepUntil([&] { return rewards->mWindowAlpha == 1.0f; }, 600)) return false;
    const Orvik::GuiElement* ok = rewards->mRewardWindow->GetByName("REWARD_OK_BUTTON");
    if (!ok) return false;
    game.Click(static_cast<int>(ok->mPos.x) + 96, static_cast<int>(ok->mPos.y) + 24);
    game.StepUntil([&] { return rewards->mQueue.size() < waiting; }, 600);
    game.StepUntil([&] { return MenuTest::Dialog(game) != GMT_REWARD || rewards->mAppearing; }, 600);
  }
  return MenuTest::Dialog(game) != GMT_REWARD;
}

// Rewards of achievements a test completes by hand are taken at once, so
// that no reward window comes over the window under test.
inline void TakeRewards() {
  if (AchievementSystem* achievements = AchievementSystem::Instance())
    for (const auto& [id, record] : achievements->GetAll())
      if (record->mFlags & Achievement::kCompleted) record->mFlags |= Achievement::kRewardTaken;
  if (RewardAlertSystemGui* rewards = RewardAlertSystemGui::Instance()) rewards->mQueue.clear();
}

inline bool LevelSaved(TestSupport::GameDriver& game) {
  Profile& profile = game.TheProfile();
  return std::filesystem::exists(profile.GetSlotFileName(Profile::kLevel, profile.mUserId));
}

}  // namespace WonLevel
