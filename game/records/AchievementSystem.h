#pragma once
// The achievements: definitions from "AchievementGui.lua" and the current
// player's progress on each, kept in the achievement progress file.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/file/BinaryReader.h"
#include "engine/util/Singleton.h"
#include "game/records/Achievement.h"
#include "game/records/SaveFile.h"

inline const std::string gAchievementsFile = "AchievementGui.lua";
inline const std::string gAchievementsTable = "AchievementsData";

class AchievementSystem : public Orvik::Singleton<AchievementSystem> {
 public:
  AchievementSystem() = default;
  ~AchievementSystem();

  void Load();
  // Adds to an unfinished achievement; true when that completes it.
  bool AddProgress(uint32_t id, uint32_t amount);
  Achievement* GetAchievement(uint32_t id);
  // Adds a definition; the first of two equal ids stays.
  void AddAchievement(uint32_t id, std::unique_ptr<Achievement> achievement);

  // fault, when given, says what kept the file from being written or read.
  bool SaveProgress(const std::string& fileName, SaveFile::Fault* fault = nullptr);
  bool LoadProgress(const std::string& fileName, SaveFile::Fault* fault = nullptr);
  // The file's bytes, as SaveProgress writes them.
  std::vector<unsigned char> WriteProgress() const;

  const std::map<uint32_t, std::unique_ptr<Achievement>>& GetAll() const { return mAchievementsData; }

  std::map<uint32_t, std::unique_ptr<Achievement>> mAchievementsData;
  uint32_t mTotalPrize = 0;
  bool mChanged = false;
  int32_t mCompletions = 0;

 private:
  struct Record {
    uint32_t mId = 0;
    uint32_t mProgress = 0;
    uint32_t mFlags = 0;
  };
  // Reads one file whole into the records; false when it does not hold.
  bool ParseProgress(Orvik::BinaryReader& reader, uint32_t& totalPrize, std::vector<Record>& records) const;
};

AchievementSystem* _GetAchievementSystem();
