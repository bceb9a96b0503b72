#include "game/profile/Profile.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>
#include <vector>

#include "engine/app/Application.h"
#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
#include "engine/log/LogManager.h"
#include "engine/log/ReportAssertion.h"
#include "engine/platform/DiskSpace.h"
#include "engine/platform/Window.h"
#include "engine/render/CursorManager.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaScript.h"
#include "engine/script/LuaStackGuard.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundManager.h"
#include "game/gui/EducationHolder.h"
#include "game/gui/NewCharacterGui.h"
#include "game/gui/RewardAlertSystemGui.h"
#include "game/main/GameApplication.h"
#include "game/map/Map.h"
#include "game/map/ProgressBoardList.h"
#include "game/profile/LevelSaveHead.h"
#include "game/profile/SharedIds.h"
#include "game/profile/SlotFiles.h"
#include "game/profile/UsersFile.h"
#include "game/records/AchievementSystem.h"
#include "game/records/GameInfo.h"
#include "game/records/SaveFile.h"
#include "game/records/SaveLoadManager.h"
#include "game/records/TableCost.h"
#include "game/util/GameFlags.h"

using Orvik::BinaryReader;
using Orvik::BinaryWriter;
using Orvik::LogManager;

namespace {

// ---- settings, slot 1 ----

struct SettingsData {
  float mSound = Profile::kDefaultVolume;
  float mMusic = Profile::kDefaultVolume;
  uint8_t mTutorial = 1;
  uint8_t mWindowed = 0;
  uint8_t mPrettyCursor = 1;

  template <class Stream>
  void ReadWrite(Stream& s) {
    s.Io(mSound);
    s.Io(mMusic);
    s.Io(mTutorial);
    s.Io(mWindowed);
    s.Io(mPrettyCursor);
  }
};

// A volume from a file or a table: 0..1, and a value that is no number at
// all gives the default.
float ClampVolume(float volume) {
  if (!std::isfinite(volume)) return Profile::kDefaultVolume;
  return std::clamp(volume, 0.0f, 1.0f);
}

// ---- progress, slot 5 ----

struct ProgressData {
  uint8_t mStartHintDone = 0;
  uint16_t mLevelsCompleted = 0;
  int32_t mMoney = 0;
  int32_t mPendingClip = -1;
  uint8_t mClipFlags[Profile::kClipCount] = {};
  int32_t mLevelPass[GameInfo::kLevelCount] = {};

  template <class Stream>
  void ReadWrite(Stream& s) {
    s.Io(mStartHintDone);
    s.Io(mLevelsCompleted);
    s.Io(mMoney);
    s.Io(mPendingClip);
    for (uint8_t& flag : mClipFlags) s.Io(flag);
    for (int32_t& pass : mLevelPass) {
      s.Io(pass);
      s.Check(pass >= kNotPassed && pass <= kGoldCup);
    }
  }
};

// Reads the version; another one is logged with the text given.
bool CheckVersion(BinaryReader& file, const char* message) {
  const uint32_t version = file.ReadU32();
  if (file.Failed()) return false;
  if (version != gSaveVersion) {
    if (message) LogManager::LogAlways("%s", message);
    file.Fail();
    return false;
  }
  return true;
}

constexpr const char* kWrongVersion = "Wrong program version";

bool ParseSettings(BinaryReader& file, SettingsData& out) {
  out = SettingsData();
  if (!CheckVersion(file, nullptr)) return false;
  out.ReadWrite(file);
  return file.Ok() && file.AtEnd();
}

struct Bought {
  uint16_t mStep = 0;
  uint8_t mBought = 0;
};

// Every cost record's step and bought flag in ascending kind order, then
// the rival's boards.
struct ShopStateData {
  std::vector<Bought> mBought;

  template <class Stream>
  void ReadWrite(Stream& s, const TableCost& costs, ProgressBoardList& boards) {
    if constexpr (Stream::kReading) mBought.assign(costs.GetCosts().size(), Bought());
    auto bought = mBought.begin();
    for (const auto& [kind, cost] : costs.GetCosts()) {
      s.Io(bought->mStep);
      s.Io(bought->mBought);
      // A step past the last would send the map shop past its steps.
      s.Check(bought->mStep <= cost.mLastStep && bought->mBought <= 1);
      ++bought;
    }
    boards.ReadWrite(s);
  }
};

bool ParseShopState(BinaryReader& file, const TableCost& costs, ShopStateData& out, ProgressBoardList& boards) {
  out = ShopStateData();
  if (!CheckVersion(file, kWrongVersion)) return false;
  out.ReadWrite(file, costs, boards);
  return file.Ok() && file.AtEnd();
}

// ---- level in progress, slot 4 ----

// The level save's records can be checked only by loading them into the
// level; alone, its head is what can be checked.
bool IsLevelSave(BinaryReader& file) {
  if (!CheckVersion(file, nullptr)) return false;
  LevelSaveHead head;
  head.ReadWrite(file);
  return file.Ok();
}

bool ParseProgress(BinaryReader& file, ProgressData& out) {
  out = ProgressData();
  if (!CheckVersion(file, kWrongVersion)) return false;
  out.ReadWrite(file);
  return file.Ok() && file.AtEnd();
}

// Each level's best time in level order: who, minutes, seconds.
struct BestTimesData {
  std::vector<TimeScoreItem> mTimes;

  template <class Stream>
  void ReadWrite(Stream& s) {
    if constexpr (Stream::kReading) mTimes.assign(GameInfo::kLevelCount, TimeScoreItem());
    for (TimeScoreItem& item : mTimes) {
      s.template IoUtf16<uint32_t>(item.mName, Profile::kMaxNameUnits);
      s.Io(item.mMinutes);
      s.Io(item.mSeconds);
    }
  }
};

bool ParseBestTimes(BinaryReader& file, BestTimesData& out) {
  out = BestTimesData();
  if (!CheckVersion(file, kWrongVersion)) return false;
  out.ReadWrite(file);
  return file.Ok() && file.AtEnd();
}

}  // namespace

std::string Profile::GetSaveFolder() const {
  std::string base;
  // Without a data folder the saves stay beside the game, never at the root.
  if (!GetAppDataFolder(base)) return "verdalia";
  return base + "/verdalia";
}

std::string Profile::GetSlotFileName(int slot, uint32_t userId) const {
  if (!gUsersLoaded) return {};
  return SlotFiles::Path(GetSaveFolder(), slot, userId);
}

uint64_t Profile::FirstFreeId(int skipListIndex) const {
  uint64_t next = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(GetSaveFolder(), error)) {
    if (const auto id = SlotFiles::IdOf(entry.path().filename().string())) next = std::max<uint64_t>(next, *id + uint64_t{1});
  }
  const auto& items = mUserList.Items();
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (static_cast<int>(i) != skipListIndex) next = std::max<uint64_t>(next, items[i].mId + uint64_t{1});
  }
  return next;
}

// ---- users ----

bool Profile::SaveUsers() {
  if (!mListKnown) {
    // A list that was neither read nor made in this run would replace one
    // that may only be damaged; the copy stays for the next run.
    LogManager::LogAlways("Profile: no user list read or made in this run; Users.dat left as it is");
    return true;
  }
  UsersFile data;
  data.mNextId = mNextUserId;
  data.mSelected = static_cast<uint32_t>(std::max(mUserList.GetSelected(), 0));
  data.mUsers = mUserList.Items();
  bool ok = false;
  const std::vector<unsigned char> bytes = data.Write(ok);
  if (!ok) {
    LogManager::LogAlways("Profile: the user list cannot be saved: a name is too long or the players too many");
    return false;
  }
  UsersFile check;
  return mFiles.Write(GetUsersFileName(), bytes, [&](BinaryReader& file) { return UsersFile::Parse(file, check); });
}

bool Profile::LoadUsers(bool fillList) {
  gUsersLoaded = false;
  UsersFile data;
  const bool listThere = SaveFile::Exists(GetUsersFileName());
  SaveFile::Fault fault;
  const auto source = SaveFile::Read(
      GetUsersFileName(), [&](BinaryReader& file) { return UsersFile::Parse(file, data); }, &fault);
  mFiles.NoteRead(fault);
  if (source == SaveFile::Source::None && listThere) mDamaged.NoteSetAside(DamagedSaves::kUsers, GetUsersFileName());
  // Before anything counts the ids of the folder's files: a copy cut short
  // by a kill would take an id and, with the list lost, pass for a player.
  SharedIds::SettleUnfinished(GetSaveFolder(), source != SaveFile::Source::None ? &data : nullptr);
  if (source != SaveFile::Source::None) {
    SharedIds::GiveEachTheirOwn(data, std::max<uint64_t>(data.mNextId, FirstFreeId()), GetSaveFolder(),
                                GetUsersFileName(), Orvik::Platform::DiskSpace::FreeBytes(GetSaveFolder()));
  } else if (!UsersFile::Rebuild(GetSaveFolder(), GetUsersFileName(), data)) {
    mNextUserId = UsersFile::StoredNextId(std::max<uint64_t>(mNextUserId, FirstFreeId()));
    return false;
  }
  if (fillList) {
    mUserList.Clear();
    for (const UserList::Item& user : data.mUsers) mUserList.AddItem(user.mName, user.mId);
    mUserList.Select(0);
    if (data.mSelected < mUserList.Count()) mUserList.Select(static_cast<int>(data.mSelected));
    mListKnown = true;
  }
  // A selection outside the list means its first user, as the list shows it.
  if (!data.mUsers.empty()) mUserId = data.mUsers[data.mSelected < data.mUsers.size() ? data.mSelected : 0].mId;
  mNextUserId = UsersFile::StoredNextId(std::max<uint64_t>(data.mNextId, FirstFreeId()));
  // A list without users has no current user whose files could be saved:
  // the menu asks for a name, as on a first run.
  gUsersLoaded = !data.mUsers.empty();
  if (!fillList) return false;
  if (const UserList::Item* selected = mUserList.GetSelectedItem()) {
    if (GameInfo* info = GameInfo::Instance()) info->mPlayerName = selected->mName;
  }
  return true;
}

void Profile::SelectListedUser() {
  const UserList::Item* selected = mUserList.GetSelectedItem();
  if (!selected && mUserList.Count() > 0) {
    // No selection in a non-empty list: its first user.
    mUserList.Select(0);
    selected = mUserList.GetSelectedItem();
  }
  if (!selected) return;
  mUserId = selected->mId;
  if (GameInfo* info = GameInfo::Instance()) info->mPlayerName = selected->mName;
  gUsersLoaded = true;
}

// ---- settings ----

bool Profile::SaveSettings() {
  if (Withheld(DamagedSaves::kSettings)) return true;
  const std::string name = GetSlotFileName(kSettings, mUserId);
  SettingsData data;
  if (Orvik::SoundManager* sound = Orvik::SoundManager::Instance()) {
    mSoundVolume = sound->GetSoundVolume();
    mMusicVolume = sound->GetMusicVolume();
  }
  data.mSound = mSoundVolume;
  data.mMusic = mMusicVolume;
  data.mTutorial = mLinks.mTutorial ? mLinks.mTutorial->mEnabled : mTutorialEnabled;
  const Orvik::Application* app = Orvik::Application::mInstance;
  data.mWindowed = app ? (app->mWindowed ? 1 : 0) : mStartWindowed;
  data.mPrettyCursor = gPrettyCursor ? 1 : 0;
  BinaryWriter writer;
  writer.WriteU32(gSaveVersion);
  data.ReadWrite(writer);
  SettingsData check;
  const auto isGood = [&](BinaryReader& file) { return ParseSettings(file, check); };
  if (name.empty() || !mFiles.Write(name, writer.Bytes(), isGood)) {
    Orvik::Verify(false, "Game.exe", "Source\\Profile", "Failed to save settings file", 359);
    return false;
  }
  return true;
}

bool Profile::LoadSettings(bool apply) {
  SettingsData data;
  const std::string name = GetSlotFileName(kSettings, mUserId);
  // Asked first: a damaged file is moved aside by the read.
  const bool there = SaveFile::Exists(name);
  SaveFile::Fault fault;
  const auto source = SaveFile::Read(name, [&](BinaryReader& file) { return ParseSettings(file, data); }, &fault);
  mFiles.NoteRead(fault);
  mDamaged.Note(DamagedSaves::kSettings, name, source != SaveFile::Source::None);
  if (source != SaveFile::Source::None) {
    data.mSound = ClampVolume(data.mSound);
    data.mMusic = ClampVolume(data.mMusic);
    gPrettyCursor = data.mPrettyCursor != 0;
    mStartWindowed = data.mWindowed;
  } else if (there) {
    return false;  // there, but of another version or damaged: nothing applied
  } else if (apply) {
    ApplyDefaultSettings(data.mMusic, data.mSound);
  }
  if (!apply) return true;

  mSoundVolume = data.mSound;
  mMusicVolume = data.mMusic;
  mTutorialEnabled = data.mTutorial;
  if (Orvik::SoundManager* sound = Orvik::SoundManager::Instance()) {
    sound->SetVolume(data.mMusic, Orvik::Sound::kTypeStreamed);
    sound->SetVolume(data.mSound, Orvik::Sound::kTypeStatic);
  }
  if (mLinks.mTutorial) mLinks.mTutorial->mEnabled = data.mTutorial;
  if (Orvik::CursorManager* cursor = Orvik::CursorManager::Instance()) {
    cursor->mArrowWanted = gPrettyCursor ? 0 : 1;
    // The window shows or hides the system arrow at once, as a cursor move
    // would make it.
    Orvik::Platform::Window::ShowSystemCursor(!gPrettyCursor);
  }
  return true;
}

void Profile::ApplyDefaultSettings(float& music, float& sound) const {
  music = kDefaultVolume;
  sound = kDefaultVolume;
  Orvik::LuaScript script;
  script.DoFile("config.cfg", false);
  Orvik::LuaStackGuard guard(script);
  const Orvik::LuaObject defaults = script.GetGlobal("DefaultSettings");
  if (!defaults.IsTable()) return;
  float value = 0;
  if (defaults.ReadNumber("Music", value) && std::isfinite(value)) music = std::clamp(value, 0.0f, 1.0f);
  if (defaults.ReadNumber("Sound", value) && std::isfinite(value)) sound = std::clamp(value, 0.0f, 1.0f);
}

bool Profile::LoadAchievements() {
  AchievementSystem* achievements = AchievementSystem::Instance();
  const std::string name = GetSlotFileName(kAchievements, mUserId);
  SaveFile::Fault fault;
  const bool loaded = achievements && achievements->LoadProgress(name, &fault);
  mFiles.NoteRead(fault);
  if (achievements) mDamaged.Note(DamagedSaves::kAchievements, name, loaded);
  // The rewards waiting are this player's: queued from the records just
  // read, so that none of the last player's is shown or marked taken here.
  if (RewardAlertSystemGui* rewards = RewardAlertSystemGui::Instance()) rewards->Start();
  if (mLinks.mStartMainMenu) mLinks.mStartMainMenu();
  return loaded;
}

// ---- shop state, slot 3 ----

bool Profile::SaveShopState() {
  if (Withheld(DamagedSaves::kShopState)) return true;
  TableCost* costs = TableCost::Instance();
  if (!costs) return false;
  ShopStateData data;
  for (const auto& [kind, cost] : costs->GetCosts()) data.mBought.push_back({cost.mBoughtStep, cost.mBought});
  ProgressBoardList start;  // the boards at their start, when the map has none
  BinaryWriter writer;
  writer.WriteU32(gSaveVersion);
  data.ReadWrite(writer, *costs, gProgressBoardList ? *gProgressBoardList : start);
  ShopStateData check;
  ProgressBoardList boards;
  return mFiles.Write(GetSlotFileName(kShopState, mUserId), writer.Bytes(),
                   [&](BinaryReader& file) { return ParseShopState(file, *costs, check, boards); });
}

bool Profile::LoadShopState() {
  TableCost* costs = TableCost::Instance();
  if (!costs) return false;
  costs->Reset();
  if (gProgressBoardList) gProgressBoardList->Load(nullptr);

  ShopStateData data;
  ProgressBoardList boards;
  const std::string name = GetSlotFileName(kShopState, mUserId);
  SaveFile::Fault fault;
  const auto source = SaveFile::Read(
      name, [&](BinaryReader& file) { return ParseShopState(file, *costs, data, boards); }, &fault);
  mFiles.NoteRead(fault);
  mDamaged.Note(DamagedSaves::kShopState, name, source != SaveFile::Source::None);
  if (source == SaveFile::Source::None) return true;
  auto bought = data.mBought.begin();
  for (auto& [kind, cost] : costs->GetCosts()) {
    cost.mBoughtStep = bought->mStep;
    cost.mBought = bought->mBought;
    ++bought;
  }
  if (gProgressBoardList) gProgressBoardList->TakeState(boards);
  return true;
}

// ---- level in progress, slot 4 ----

bool Profile::SaveLevel() {
  if (!mLinks.mInLevel || !mLinks.mInLevel() || Withheld(DamagedSaves::kLevel)) return true;
  mLevelIndex = (mLinks.mLevelNumber ? mLinks.mLevelNumber() : 0) - 1;
  SaveLoadManager* manager = SaveLoadManager::Instance();
  LevelSaveHead head;
  head.mLevelIndex = static_cast<uint32_t>(mLevelIndex);
  head.mRivalCounter = gRivalCounter;
  head.mRecords = manager ? static_cast<uint32_t>(manager->GetCount()) : 0;
  head.mHeld = manager && manager->GetTutorial() ? LevelSaveHead::kHoldsTutorial : 0;
  BinaryWriter writer;
  writer.WriteU32(gSaveVersion);
  head.ReadWrite(writer);
  if (manager) manager->SaveAll(writer);
  if (RewardAlertSystemGui* rewards = RewardAlertSystemGui::Instance()) {
    rewards->SaveQueue(writer);
  } else {
    writer.WriteU32(0);
  }
  return mFiles.Write(GetSlotFileName(kLevel, mUserId), writer.Bytes(), IsLevelSave);
}

bool Profile::LoadLevel() {
  if (mLinks.mShowDialog) mLinks.mShowDialog(kNewCharacterDialog);
  if (NewCharacterGui* dialog = NewCharacterGui::Instance()) dialog->SetLevel(mLevelIndex);
  RewardAlertSystemGui* rewards = RewardAlertSystemGui::Instance();
  if (rewards) rewards->Start();
  const int level = mLevelIndex + 1;
  // A level that cannot be built has no objects to load the save into; the
  // save stays for when it can.
  if (mLinks.mStartLevel && !mLinks.mStartLevel(level)) return false;

  const std::string name = GetSlotFileName(kLevel, mUserId);
  if (!SaveFile::Exists(name)) return true;
  bool touched = false;
  bool otherLevel = false;
  uint32_t rivalCounter = 0;
  SaveFile::Fault fault;
  const auto source = SaveFile::Read(name, [&](BinaryReader& file) {
    if (!CheckVersion(file, kWrongVersion)) return false;
    LevelSaveHead head;
    head.ReadWrite(file);
    if (file.Failed()) return false;
    // A save of another level is whole, only not this level's: it is not
    // loaded, and neither is its copy.
    otherLevel = head.mLevelIndex != static_cast<uint32_t>(mLevelIndex);
    rivalCounter = head.mRivalCounter;
    if (otherLevel) return true;
    // The first layout does not say whether it holds the tutorial's record:
    // it is read as the level was built, then the other way.
    const bool firstLayout = head.mLayout == SaveLoadManager::kFirstLayout;
    for (int attempt = 0; attempt < (firstLayout ? 2 : 1); ++attempt) {
      // The objects of a failed attempt are half loaded: build them afresh.
      if (touched && !(mLinks.mStartLevel && mLinks.mStartLevel(level))) break;
      touched = true;
      SaveLoadManager* manager = SaveLoadManager::Instance();
      if (!manager) break;
      const bool built = manager->GetTutorial() != nullptr;
      const bool tutorial = firstLayout ? built != (attempt == 1) : head.HoldsTutorial();
      if (tutorial != built && !(mLinks.mSetTutorial && mLinks.mSetTutorial(tutorial))) continue;
      if (!firstLayout && head.mRecords != manager->GetCount()) break;
      BinaryReader records = file;
      RewardAlertSystemGui::Record queue;
      if (manager->LoadAll(records, head.mLayout)) {
        queue.ReadWrite(records);
        if (records.Ok() && records.AtEnd()) {
          if (rewards) rewards->ApplyRecord(queue);
          file = records;
          return true;
        }
      }
      // Only the tutorial's record and what follows it can differ between
      // the two readings: a record of the level's own that failed fails both.
      if (manager->GetLoadedCount() < manager->GetObjects().size()) break;
    }
    file.Fail();
    return false;
  }, &fault);
  mFiles.NoteRead(fault);
  if (source != SaveFile::Source::None && !otherLevel) {
    gRivalCounter = rivalCounter;
    return true;
  }
  // Nothing of the save is used: a damaged one was moved aside by the read,
  // and is told of once the task is read; one of another level is left as
  // it is. The level starts afresh, with its task shown.
  if (source == SaveFile::Source::None) mDamaged.NoteSetAside(DamagedSaves::kLevel, name);
  LogManager::LogAlways("Profile: no save of level %d can be continued; it starts afresh", level);
  if (mLinks.mStartLevel) mLinks.mStartLevel(level);
  if (rewards) rewards->Start();
  if (mLinks.mShowDialog) mLinks.mShowDialog(kTaskLevelDialog);
  return true;
}

int Profile::GetSavedLevel() {
  uint32_t index = 0;
  const std::string name = GetSlotFileName(kLevel, mUserId);
  const bool there = SaveFile::Exists(name);
  SaveFile::Fault fault;
  const auto source = SaveFile::Read(name, [&](BinaryReader& file) {
    if (!CheckVersion(file, kWrongVersion)) return false;
    LevelSaveHead head;
    head.ReadWrite(file);
    index = head.mLevelIndex;
    return file.Ok();
  }, &fault);
  mFiles.NoteRead(fault);
  if (source == SaveFile::Source::None) {
    if (there) mDamaged.NoteSetAside(DamagedSaves::kLevel, name);
    return -1;
  }
  return static_cast<int32_t>(index) == mLevelIndex ? mLevelIndex : -1;
}

void Profile::DeleteLevelSave() { SaveFile::Remove(GetSlotFileName(kLevel, mUserId)); }

// ---- progress, slot 5 ----

bool Profile::SaveProgress() {
  GameInfo* info = GameInfo::Instance();
  if (!info) return false;
  if (Withheld(DamagedSaves::kProgress)) return true;
  ProgressData data;
  data.mStartHintDone = gMapLevelChosen;
  data.mLevelsCompleted = info->mLevelsCompleted;
  data.mMoney = info->mPlayerMoney;
  data.mPendingClip = mPendingClip;
  for (int i = 0; i < kClipCount; ++i) data.mClipFlags[i] = mClipFlags[i] ? 1 : 0;
  for (unsigned i = 0; i < GameInfo::kLevelCount; ++i) {
    data.mLevelPass[i] = i < info->mLevelPass.size() ? std::clamp(info->mLevelPass[i], kNotPassed, kGoldCup) : kNotPassed;
  }
  BinaryWriter writer;
  writer.WriteU32(gSaveVersion);
  data.ReadWrite(writer);
  ProgressData check;
  return mFiles.Write(GetSlotFileName(kProgress, mUserId), writer.Bytes(),
                   [&](BinaryReader& file) { return ParseProgress(file, check); });
}

bool Profile::LoadProgress() {
  GameInfo* info = GameInfo::Instance();
  if (!info) return false;
  std::fill(info->mLevelPass.begin(), info->mLevelPass.end(), kNotPassed);
  info->mLevelsCompleted = 0;
  info->mPlayerMoney = 0;
  mPendingClip = -1;
  Map* map = Map::Instance();
  if (map) map->ResetSceneryItems();
  gMapLevelChosen = 0;

  ProgressData data;
  const std::string name = GetSlotFileName(kProgress, mUserId);
  SaveFile::Fault fault;
  const auto source = SaveFile::Read(name, [&](BinaryReader& file) { return ParseProgress(file, data); }, &fault);
  mFiles.NoteRead(fault);
  mDamaged.Note(DamagedSaves::kProgress, name, source != SaveFile::Source::None);
  if (source == SaveFile::Source::None) return false;

  gMapLevelChosen = data.mStartHintDone;
  info->mLevelsCompleted = std::min(data.mLevelsCompleted, GameInfo::kMaxLevelsCompleted);
  info->mPlayerMoney = std::max(data.mMoney, 0);
  mPendingClip = data.mPendingClip;
  for (int i = 0; i < kClipCount; ++i) mClipFlags[i] = data.mClipFlags[i] != 0;
  if (map) map->RestoreSceneryItems();
  info->mLevelPass.assign(std::begin(data.mLevelPass), std::end(data.mLevelPass));
  return true;
}

// ---- best times ----

bool Profile::SaveBestTimes() {
  // Before the table is filled there is nothing to keep, and an empty table
  // would write over the players' times.
  if (gTimeScores.size() != GameInfo::kLevelCount) return false;
  if (Withheld(DamagedSaves::kBestTimes)) return true;
  BestTimesData data{std::vector<TimeScoreItem>(gTimeScores.begin(), gTimeScores.end())};
  BinaryWriter writer;
  writer.WriteU32(gSaveVersion);
  data.ReadWrite(writer);
  if (writer.Failed()) {
    LogManager::LogAlways("Profile: a best-time name is too long to save");
    return false;
  }
  BestTimesData check;
  return mFiles.Write(GetBestTimesFileName(), writer.Bytes(),
                   [&](BinaryReader& file) { return ParseBestTimes(file, check); });
}

bool Profile::LoadBestTimes() {
  BestTimesData data;
  SaveFile::Fault fault;
  const auto source = SaveFile::Read(
      GetBestTimesFileName(), [&](BinaryReader& file) { return ParseBestTimes(file, data); }, &fault);
  mFiles.NoteRead(fault);
  mDamaged.Note(DamagedSaves::kBestTimes, GetBestTimesFileName(), source != SaveFile::Source::None);
  if (source == SaveFile::Source::None || gTimeScores.size() != data.mTimes.size()) return false;
  std::move(data.mTimes.begin(), data.mTimes.end(), gTimeScores.begin());
  return true;
}

// ---- damaged files ----

bool Profile::Withheld(DamagedSaves::Kind kind) const {
  if (!mDamaged.Untold(kind)) return false;
  LogManager::LogAlways("Profile: nothing is saved in place of %s before the player is told of it",
                        mDamaged.KeptAs(kind).c_str());
  return true;
}

void Profile::AcceptDamage() {
  const DamagedSaves::Kind kind = mDamaged.First();
  if (kind == DamagedSaves::kKinds) return;
  mDamaged.Forget(kind);
  switch (kind) {
    case DamagedSaves::kProgress:
      SaveProgress();
      break;
    case DamagedSaves::kSettings:
      SaveSettings();
      break;
    case DamagedSaves::kAchievements:
      SaveAchievements();
      break;
    case DamagedSaves::kShopState:
      SaveShopState();
      break;
    case DamagedSaves::kBestTimes:
      SaveBestTimes();
      break;
    case DamagedSaves::kLevel:
      SaveLevel();
      break;
    default:
      // The list made again from the players' files is written already.
      break;
  }
}

bool Profile::SaveAchievements() {
  AchievementSystem* achievements = AchievementSystem::Instance();
  if (!achievements) return true;
  const std::string name = GetSlotFileName(kAchievements, mUserId);
  if (mFiles.LeftUnread(name)) return false;
  SaveFile::Fault fault;
  return mFiles.Noted(achievements->SaveProgress(name, &fault), fault);
}

// ---- together ----

bool Profile::SaveAllSteps() {
  bool ok = true;
  if (gUsersLoaded) {
    ok &= SaveLevel();
    if (!Withheld(DamagedSaves::kAchievements)) ok &= SaveAchievements();
    ok &= SaveShopState();
  }
  ok &= SaveUsers();
  ok &= SaveBestTimes();
  if (gUsersLoaded) ok &= SaveProgress();
  if (!ok) LogManager::LogAlways("Profile: some save files could not be written");
  mLastSaveFailed = !ok;
  return ok;
}

bool Profile::SaveAll() {
  if (gLoading.load()) return false;
  return SaveAllSteps();
}

void Profile::LoadAllSteps() {
  if (gUsersLoaded) {
    SaveUsers();
    SelectListedUser();
  }
  // A level save found damaged was the last player's.
  mDamaged.Forget(DamagedSaves::kLevel);
  LoadSettings(true);
  LoadProgress();
  LoadAchievements();
  LoadShopState();
  LoadBestTimes();
  if (AchievementSystem* achievements = AchievementSystem::Instance()) achievements->mCompletions = 0;
}

bool Profile::LoadAll() {
  LoadAllSteps();
  return true;
}

bool Profile::CreateUser() {
  UserList::Item* created = mUserList.GetSelectedItem();
  if (!created) return false;
  // A longer list would be refused as damaged when it is read again.
  if (mUserList.Count() > UsersFile::kMaxUsers) {
    LogManager::LogAlways("Profile: the list holds %zu players, as many as it may; no new player is made",
                          UsersFile::kMaxUsers);
    ForgetNewItem();
    return false;
  }
  // The dialog gave it mNextUserId; it takes an id above every id that a
  // listed user or a file holds, so it never shares one with anybody.
  const uint64_t id = std::max<uint64_t>(FirstFreeId(mUserList.GetSelected()), mNextUserId);
  if (id > UINT32_MAX) {
    LogManager::LogAlways("Profile: no user id is left above the ones in use; no new player is made");
    ForgetNewItem();
    return false;
  }
  created->mId = static_cast<uint32_t>(id);
  mNextUserId = UsersFile::StoredNextId(id + 1);

  const bool hadUser = gUsersLoaded;
  gUsersLoaded = true;
  mListKnown = true;
  // Only a user who was current has files to save; without one, mUserId is
  // no one's and saving would write over the files of whoever had that id.
  if (hadUser) SaveAll();
  // No file holds the new id, so there are no stale files to clear.
  SelectListedUser();
  SaveUsers();
  LoadAllSteps();
  if (!gLoading.load()) SaveAllSteps();
  return true;
}

void Profile::ForgetNewItem() {
  mUserList.RemoveItem(static_cast<std::size_t>(mUserList.GetSelected()));
  if (!gUsersLoaded) return;
  const auto& items = mUserList.Items();
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].mId == mUserId) mUserList.Select(static_cast<int>(i));
  }
}

void Profile::DeleteUser() {
  const UserList::Item* selected = mUserList.GetSelectedItem();
  if (!selected || mUserList.Count() <= 1) return;
  mUserId = selected->mId;
  const auto& items = mUserList.Items();
  const auto readers =
      std::count_if(items.begin(), items.end(), [this](const UserList::Item& u) { return u.mId == mUserId; });
  if (readers > 1) {
    LogManager::LogAlways("Profile: another listed player reads the files of id %u; they stay", mUserId);
  } else {
    for (int slot = 1; slot <= SlotFiles::kSlots; ++slot) {
      const std::string name = GetSlotFileName(slot, mUserId);
      if (SaveFile::Exists(name)) SaveFile::Remove(name);
    }
  }
  mUserList.RemoveItem(static_cast<std::size_t>(mUserList.GetSelected()));
  mUserList.Select(static_cast<int>(mUserList.Count()) - 1);
  SaveUsers();
  LoadAllSteps();
}

void Profile::SetCurrentClip(int clip) {
  if (clip < 0) return;
  if (mPendingClip >= 0 && mPendingClip < kClipCount) mClipFlags[mPendingClip] = false;
  mPendingClip = clip;
}

Profile* _GetProfile() { return Profile::GetSingleton(); }
