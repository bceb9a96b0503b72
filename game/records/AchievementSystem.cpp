/*
 * Loads the achievement definitions from a script and keeps the player's progress on them in a
 * binary file. Load must run before LoadProgress, since ParseProgress accepts only a file whose
 * count and ids match the definitions in the map. The same parser checks the old file when saving
 * and the candidate when loading. Records are gathered in a separate list and reach the
 * achievements only after the whole file has been accepted.
 */
#include "game/records/AchievementSystem.h"

#include "engine/file/BinaryWriter.h"
#include "engine/log/LogManager.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaScript.h"
#include "engine/script/ScriptFileCache.h"
#include "game/records/SaveFile.h"
#include "game/records/SaveVersion.h"

using Orvik::LogManager;

AchievementSystem::~AchievementSystem() { mAchievementsData.clear(); }

void AchievementSystem::Load() {
  Orvik::ScriptFileCache::Read(gAchievementsFile, true, [&](Orvik::LuaScript& script) {
    script.GetGlobal(gAchievementsTable).ForEachTable([&](const Orvik::LuaObject&, const Orvik::LuaObject& entry) {
      int id = 0;
      // Without an id the entry has no key in the map, so it is skipped.
      if (!entry.ReadInt("Id", id)) return;
      auto achievement = std::make_unique<Achievement>();
      entry.ReadString("Header", achievement->Header);
      entry.ReadString("Description", achievement->Description);
      achievement->Prize = entry.GetInt("Prize", 0);
      achievement->MaxProgress = static_cast<uint32_t>(entry.GetInt("MaxProgress", 0));
      AddAchievement(static_cast<uint32_t>(id), std::move(achievement));
    });
  });
}

void AchievementSystem::AddAchievement(uint32_t id, std::unique_ptr<Achievement> achievement) {
  if (achievement) mAchievementsData.emplace(id, std::move(achievement));
}

bool AchievementSystem::AddProgress(uint32_t id, uint32_t amount) {
  Achievement* achievement = GetAchievement(id);
  // A finished achievement takes no more progress, so its prize is added to the total only once.
  if (!achievement || achievement->IsCompleted()) return false;
  // Summed wide, so a huge amount cannot wrap round below the goal.
  const uint64_t progress = uint64_t{achievement->mProgress} + amount;
  // With 8 of 10 reached, adding 1 stores 9 and returns false; adding 5 gives 13, which completes
  // it and is stored as 10. A goal of 0 is met by the first call, whatever the amount.
  if (progress < achievement->MaxProgress) {
    achievement->mProgress = static_cast<uint32_t>(progress);
    return false;
  }
  achievement->mProgress = achievement->MaxProgress;
  // Clearing kRewardTaken leaves the new reward to be taken; kRevealed keeps its value.
  achievement->mFlags = (achievement->mFlags | Achievement::kCompleted) & ~Achievement::kRewardTaken;
  mTotalPrize += static_cast<uint32_t>(achievement->Prize);
  ++mCompletions;
  mChanged = true;
  return true;
}

Achievement* AchievementSystem::GetAchievement(uint32_t id) {
  const auto found = mAchievementsData.find(id);
  return found == mAchievementsData.end() ? nullptr : found->second.get();
}

std::vector<unsigned char> AchievementSystem::WriteProgress() const {
  Orvik::BinaryWriter writer;
  writer.WriteU32(gSaveVersion);
  writer.WriteU32(mTotalPrize);
  writer.WriteU32(static_cast<uint32_t>(mAchievementsData.size()));
  // Each record is three 32-bit values, in the order ParseProgress reads them; the map yields them
  // by ascending id.
  for (const auto& [id, achievement] : mAchievementsData) {
    writer.WriteU32(id);
    writer.WriteU32(achievement->mProgress);
    writer.WriteU32(achievement->mFlags);
  }
  return writer.TakeBytes();
}

bool AchievementSystem::SaveProgress(const std::string& fileName, SaveFile::Fault* fault) {
  if (fileName.empty()) return false;
  // Checked as the reader checks it, so a file that it would refuse is
  // moved aside rather than rotated into the copy.
  uint32_t prize = 0;
  std::vector<Record> records;
  return SaveFile::Write(fileName, WriteProgress(), [&](Orvik::BinaryReader& reader) {
    // The parser may run more than once, and records of an earlier run would otherwise stay in the
    // list.
    records.clear();
    return ParseProgress(reader, prize, records);
  }, fault);
}

bool AchievementSystem::ParseProgress(Orvik::BinaryReader& reader, uint32_t& totalPrize,
                                      std::vector<Record>& records) const {
  if (reader.ReadU32() != gSaveVersion) {
    LogManager::LogAlways("Wrong vesrion");
    return false;
  }
  totalPrize = reader.ReadU32();
  const uint32_t count = reader.ReadU32();
  if (reader.Failed()) return false;
  // The match is exact: once a definition is added or removed, progress files written before that
  // are refused.
  if (count != mAchievementsData.size()) {
    LogManager::LogAlways("несоответствие размеров массивов mAchievementsData (%u) и загружаемого (%u)",
                          static_cast<unsigned>(mAchievementsData.size()), count);
    return false;
  }
  for (uint32_t i = 0; i < count; ++i) {
    Record record;
    record.mId = reader.ReadU32();
    record.mProgress = reader.ReadU32();
    record.mFlags = reader.ReadU32();
    if (reader.Failed()) return false;
    // Refusing unknown ids here is what lets LoadProgress use the result of GetAchievement without
    // a null check.
    if (!mAchievementsData.count(record.mId)) {
      LogManager::LogAlways("load not found mAchievementsData[%u]", record.mId);
      return false;
    }
    records.push_back(record);
  }
  // Bytes after the last record mean the file is not what WriteProgress writes, so it is refused.
  return reader.AtEnd();
}

bool AchievementSystem::LoadProgress(const std::string& fileName, SaveFile::Fault* fault) {
  for (auto& [id, achievement] : mAchievementsData) achievement->mFlags &= ~Achievement::kCompleted;
  for (auto& [id, achievement] : mAchievementsData) {
    achievement->mProgress = 0;
    achievement->mFlags = 0;
  }
  mTotalPrize = 0;

  // Read whole before anything is applied: a damaged file changes nothing.
  uint32_t prize = 0;
  std::vector<Record> records;
  const auto source = SaveFile::Read(fileName, [&](Orvik::BinaryReader& reader) {
    records.clear();
    return ParseProgress(reader, prize, records);
  }, fault);
  // When neither the file nor its copy holds, the achievements stay at the zeros set above, so
  // progress loaded earlier is not carried over.
  if (source == SaveFile::Source::None) return false;
  // The total comes from the file and is not summed again from the prizes of completed
  // achievements.
  mTotalPrize = prize;
  for (const Record& record : records) {
    Achievement* achievement = GetAchievement(record.mId);
    achievement->mProgress = record.mProgress;
    achievement->mFlags = record.mFlags;
  }
  return true;
}

AchievementSystem* _GetAchievementSystem() {
  return Orvik::Singleton<AchievementSystem>::Get("Game.exe", "Source\\Game\\AchievementSystem", 20,
                                                   "AchievementSystem");
}
