/*
 * Keeps one player's level results and the best times that all players share; the setters replace
 * a stored value only with a better one. The times live in the global gTimeScores, so SetTimeScore
 * drops everything until that table is filled, while the results belong to the object and start as
 * kPassed.
 */
#include "game/records/GameInfo.h"

#include "engine/log/ReportAssertion.h"
#include "game/records/AchievementSystem.h"

namespace {

uint32_t TotalSeconds(int32_t minutes, int32_t seconds) {
  // Compared as unsigned, so a negative time from a file is simply beaten.
  return static_cast<uint32_t>(minutes) * 60u + static_cast<uint32_t>(seconds);
}

}  // namespace

GameInfo::GameInfo() : mLevelPass(kLevelCount, kPassed) { mLevelPass.SetName("LevelPassType"); }

void GameInfo::SetTimeScore(unsigned index, TimeScoreItem item) {
  if (index >= gTimeScores.size()) return;
  TimeScoreItem& stored = gTimeScores[index];
  // An equal time is refused too: against a stored 1:50, or 110 seconds, 109 gets in and counts
  // toward the achievement.
  if (TotalSeconds(item.mMinutes, item.mSeconds) >= TotalSeconds(stored.mMinutes, stored.mSeconds)) return;
  stored = std::move(item);
  if (AchievementSystem* achievements = AchievementSystem::Instance()) {
    achievements->AddProgress(kBestTimeAchievement, 1);
  }
}

TimeScoreItem GameInfo::GetTimeScore(unsigned index) const {
  if (index >= gTimeScores.size()) {
    Orvik::Verify(false, "Game.exe", "Source\\Game\\GameInfo", "Trying to set wrong level", 72);
    return {};
  }
  return gTimeScores[index];
}

void GameInfo::SetLevelPass(LevelPassType value, unsigned index) {
  if (index >= static_cast<unsigned>(kLevelCount) || index >= mLevelPass.size()) {
    Orvik::Verify(false, "Game.exe", "Source\\Game\\GameInfo", "Trying to set wrong level", 80);
    return;
  }
  // Results compare as numbers, so silver (1) cannot lower a stored gold (2).
  if (value > mLevelPass[index]) mLevelPass[index] = value;
}

LevelPassType GameInfo::GetLevelPass(unsigned index) const {
  if (index >= static_cast<unsigned>(kLevelCount) || index >= mLevelPass.size()) {
    Orvik::Verify(false, "Game.exe", "Source\\Game\\GameInfo", "Trying to get wrong level num.", 97);
    return kPassed;
  }
  return mLevelPass[index];
}

GameInfo* _GetGameInfo() {
  return Orvik::Singleton<GameInfo>::Get("Game.exe", "Source\\Game\\GameInfo", 10, "GameInfo");
}
