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

inline bool LevelSaved(TestSupport::GameDriver& game) {
  Profile& profile = game.TheProfile();
  return std::filesystem::exists(profile.GetSlotFileName(Profile::kLevel, profile.mUserId));
}

}  // namespace WonLevel
