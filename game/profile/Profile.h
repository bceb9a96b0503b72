#pragma once
// The players and their save files: the user list "Users.dat", five files
// per user (settings, achievements, shop state, level in progress,
// progress) and the best times of all users "Save0b.dat". Every file is
// replaced whole and its last good copy kept, so a crash while saving never
// loses a player's farm; a damaged file is refused and its copy read, and
// one with no good copy is told to the player. So is a file that cannot be
// read or written at all, once a run for each trouble, while every save
// is still tried when its time comes.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/util/Singleton.h"
#include "game/profile/DamagedSaves.h"
#include "game/profile/GuardedFiles.h"
#include "game/records/GameInfo.h"
#include "game/records/SaveVersion.h"
#include "game/profile/UserList.h"

struct EducationHolder;

inline bool gUsersLoaded = false;
inline uint8_t gMapLevelChosen = 0;

class Profile : public Orvik::Singleton<Profile> {
 public:
  static constexpr int kClipCount = 6;
  // Longest player name a file may hold; anything longer is damage.
  static constexpr std::size_t kMaxNameUnits = 256;
  static constexpr float kDefaultVolume = 0.7f;

  enum Slot { kSettings = 1, kAchievements = 2, kShopState = 3, kLevel = 4, kProgress = 5 };

  // What the profile needs of the screens and the level, given by whoever
  // owns them; an empty hook is skipped.
  struct Links {
    EducationHolder* mTutorial = nullptr;   // the screens' tutorial slot
    std::function<bool()> mInLevel;         // the current screen is a level
    std::function<int()> mLevelNumber;      // the running level's number
    std::function<bool(int)> mStartLevel;   // builds the level afresh; false when refused
    // Gives the level just built its tutorial, or takes it away, as its
    // save holds it; false when it cannot.
    std::function<bool(bool)> mSetTutorial;
    std::function<void(int)> mShowDialog;   // shows a dialog by its id
    std::function<void()> mStartMainMenu;   // refreshes the menu's rewards
  };
  static constexpr int kTaskLevelDialog = 1;
  static constexpr int kNewCharacterDialog = 14;

  Profile() = default;

  std::string GetSaveFolder() const;
  // Empty while no user is loaded.
  std::string GetSlotFileName(int slot, uint32_t userId) const;
  std::string GetUsersFileName() const { return GetSaveFolder() + "/Users.dat"; }
  std::string GetBestTimesFileName() const { return GetSaveFolder() + "/Save0b.dat"; }

  bool SaveUsers();
  bool LoadUsers(bool fillList);
  bool SaveSettings();
  bool LoadSettings(bool apply);
  void ApplyDefaultSettings(float& music, float& sound) const;
  bool LoadAchievements();
  bool SaveShopState();
  bool LoadShopState();
  bool SaveLevel();
  bool LoadLevel();
  int GetSavedLevel();
  void DeleteLevelSave();
  bool SaveProgress();
  bool LoadProgress();
  // The files damaged with no good copy, each kept aside, that the player
  // is to be told of before anything is saved in their place.
  const DamagedSaves& GetDamagedSaves() const { return mDamaged; }
  // Told of the first of them, the player plays on: a fresh file is saved
  // in its place at once, so that the damage is told once.
  void AcceptDamage();
  // What kept files from being read or written, for the player.
  const SaveTroubles& GetSaveTroubles() const { return mFiles.Troubles(); }
  // The player was told of the trouble: not again this run.
  void TroubleTold(SaveFile::Trouble trouble) { mFiles.Told(trouble); }
  // The last SaveAll left some file unwritten.
  bool LastSaveFailed() const { return mLastSaveFailed; }
  bool SaveBestTimes();
  bool LoadBestTimes();
  void SelectListedUser();
  bool SaveAll();
  bool LoadAll();
  // Makes the list's selected item, just added by the dialog, a new user.
  // False, with the item taken off the list again, when no id is left or
  // the list is full.
  bool CreateUser();
  void DeleteUser();
  void SetCurrentClip(int clip);

  uint8_t mStartWindowed = 0;
  uint32_t mUserId = 0;
  uint32_t mNextUserId = 0;
  int32_t mPendingClip = -1;
  bool mClipFlags[kClipCount] = {};
  int32_t mLevelIndex = -1;

  // The volumes last read or applied, for a run without a sound manager.
  float mSoundVolume = kDefaultVolume;
  float mMusicVolume = kDefaultVolume;
  uint8_t mTutorialEnabled = 1;

  // Stands in for the dialog's list element "PROFILES_LIST".
  UserList mUserList;
  Links mLinks;

 private:
  // The lowest id above every id that a save file or a listed user holds: a
  // lost user list must never hand out the id of a player whose files are
  // still there. 2^32 when no such id is left.
  uint64_t FirstFreeId(int skipListIndex = -1) const;
  // Takes the item a refused creation added off the list and selects the
  // current user again.
  void ForgetNewItem();
  void LoadAllSteps();
  bool SaveAllSteps();
  // A file of the kind is damaged and the player not told yet: nothing is
  // saved in its place.
  bool Withheld(DamagedSaves::Kind kind) const;

  bool SaveAchievements();

  // The list was read or made in this run, so writing it loses nothing.
  bool mListKnown = false;
  DamagedSaves mDamaged;
  GuardedFiles mFiles;
  bool mLastSaveFailed = false;
};

Profile* _GetProfile();
