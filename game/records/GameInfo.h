#pragma once
// The current player's progress between levels, and the best-time table
// that all players share.
#include <cstdint>
#include <string>

#include "engine/util/SafeVector.h"
#include "engine/util/Singleton.h"

// A level's result: kNotPassed, kPassed, kSilverCup, kGoldCup.
using LevelPassType = int32_t;
inline constexpr LevelPassType kNotPassed = -1;
inline constexpr LevelPassType kPassed = 0;
inline constexpr LevelPassType kSilverCup = 1;
inline constexpr LevelPassType kGoldCup = 2;

// Sales counted toward the rival's goal; kept in the level save.
inline uint32_t gRivalCounter = 0;
// The rival's goal: a count that reaches it is kept from level to level.
inline constexpr uint32_t kRivalSales = 100;

// One level's best time and who set it.
struct TimeScoreItem {
  TimeScoreItem() = default;
  TimeScoreItem(int32_t minutes, int32_t seconds, std::u16string name)
      : mMinutes(minutes), mSeconds(seconds), mName(std::move(name)) {}

  int32_t mMinutes = 0;
  int32_t mSeconds = 0;
  std::u16string mName;
};

// One record per level in level order; filled with the default times at
// start-up and replaced from "Save0b.dat".
inline Orvik::SafeVector<TimeScoreItem> gTimeScores{"TimeScoreItem"};

class GameInfo : public Orvik::Singleton<GameInfo> {
 public:
  static constexpr int kLevelCount = 67;
  // The count of completed levels never goes above this after loading.
  static constexpr uint16_t kMaxLevelsCompleted = 66;
  // The achievement counted for every new best time.
  static constexpr uint32_t kBestTimeAchievement = 9;

  GameInfo();

  // Replaces the level's best time when the new one is shorter.
  void SetTimeScore(unsigned index, TimeScoreItem item);
  TimeScoreItem GetTimeScore(unsigned index) const;
  // Keeps the better of the stored and the new result.
  void SetLevelPass(LevelPassType value, unsigned index);
  LevelPassType GetLevelPass(unsigned index) const;

  uint16_t mLevelsCompleted = 0;
  int32_t mPlayerMoney = 0;
  Orvik::SafeVector<LevelPassType> mLevelPass;
  std::u16string mPlayerName;
};

GameInfo* _GetGameInfo();
