// Any bytes as one of a profile's save files: the first byte picks the
// file, the rest is its content. Loading must refuse what it cannot read,
// never crash, and leave the profile usable.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/gui/RewardAlertSystemGui.h"
#include "game/map/Map.h"
#include "game/profile/AchievementSystem.h"
#include "game/profile/GameInfo.h"
#include "game/profile/Profile.h"
#include "game/profile/TableCost.h"
#include "game/util/GameFlags.h"
#include "tests/fuzz/FuzzWorld.h"

namespace {

// The profile and the neighbours its loads fill in, made once.
struct SaveWorld {
  SaveWorld() {
    folder = std::filesystem::path(Fuzz::FuzzWorld::Get().Scratch()) / "data";
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    folder /= "verdalia";
    std::filesystem::create_directories(folder);
    TableCost::InitLevelStars();
    costs = std::make_unique<TableCost>();
    info = std::make_unique<GameInfo>();
    achievements = std::make_unique<AchievementSystem>();
    map = std::make_unique<Map>();
    rewards = std::make_unique<RewardAlertSystemGui>();
    profile = std::make_unique<Profile>();
  }

  std::filesystem::path folder;
  std::unique_ptr<TableCost> costs;
  std::unique_ptr<GameInfo> info;
  std::unique_ptr<AchievementSystem> achievements;
  std::unique_ptr<Map> map;
  std::unique_ptr<RewardAlertSystemGui> rewards;
  std::unique_ptr<Profile> profile;
};


bool LoadUserList(Profile& profile) { return profile.LoadUsers(true); }
bool LoadSettingsQuietly(Profile& profile) { return profile.LoadSettings(false); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static SaveWorld world;
  if (size == 0) return 0;
  static const char* const kFiles[] = {"Users.dat", "Save0_1.dat", "Save0_2.dat",
                                       "Save0_3.dat", "Save0_5.dat", "Save0b.dat"};
  const unsigned kind = data[0] % 6;
  // A refused file is moved aside as damaged: the folder starts empty each
  // time, so every input meets the same files.
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(world.folder, ignored)) {
    std::filesystem::remove(entry.path(), ignored);
  }
  {
    std::ofstream out(world.folder / kFiles[kind], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  Profile& profile = *world.profile;
  profile.mUserId = 0;
  gUsersLoaded = kind != 0;
  switch (kind) {
    case 0: LoadUserList(profile); break;
    case 1: LoadSettingsQuietly(profile); break;
    case 2: profile.LoadAchievements(); break;
    case 3: profile.LoadShopState(); break;
    case 4: profile.LoadProgress(); break;
    default: profile.LoadBestTimes(); break;
  }
  return 0;
}
