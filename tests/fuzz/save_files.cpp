// Any bytes as one of a profile's save files: the first byte picks the
// file, the rest is its content. Loading must refuse what it cannot read,
// never crash, and leave the profile usable. The level in progress is
// continued as the game continues it, into the demo level its header names
// (the first demo level when the data set has no such level), which must
// then run a step and save again. After an achievements file the
// achievements screen opens and draws each of its tabs over what was read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
#include "engine/gui/FontManager.h"
#include "engine/gui/GuiManager.h"
#include "engine/gui/GuiSlider.h"
#include "engine/particle/ParticleManager.h"
#include "engine/render/SkeletonManager.h"
#include "engine/render/SpriteManager.h"
#include "game/game/Level.h"
#include "game/gui/AchievementSystemGui.h"
#include "game/gui/GamePanel.h"
#include "game/gui/RewardAlertSystemGui.h"
#include "game/map/Map.h"
#include "game/pers/PersAnimationManager.h"
#include "game/records/AchievementSystem.h"
#include "game/records/GameInfo.h"
#include "game/profile/Profile.h"
#include "game/records/SaveLoadManager.h"
#include "game/records/TableCost.h"
#include "game/util/GameFlags.h"
#include "tests/fuzz/DemoLevels.h"
#include "tests/fuzz/FuzzWorld.h"
#include "tests/fuzz/FuzzLevel.h"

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
    achievements->Load();
    map = std::make_unique<Map>();
    rewards = std::make_unique<RewardAlertSystemGui>();
    profile = std::make_unique<Profile>();
    panel = std::make_unique<GamePanel>();
    skeletons = std::make_unique<Orvik::SkeletonManager>();
    particles = std::make_unique<Orvik::ParticleManager>();
    sets = std::make_unique<PersAnimationManager>();
    // Holds the field's tile picture, so each level shares it instead of
    // decoding it again.
    tiles = Orvik::_GetSpriteManager()->CreateAnimatedSprite("obj1.jpg");
    profile->mLinks.mStartLevel = [this](int number) {
      level.reset();
      const Fuzz::DemoLevels::Entry* entry = Fuzz::DemoLevels::Find(static_cast<uint16_t>(number));
      if (entry) level = Fuzz::DemoLevels::Build(*entry);
      return level != nullptr;
    };
    fonts = std::make_unique<Orvik::FontManager>();
    gui = std::make_unique<Orvik::GuiManager>();
    screen = std::make_unique<AchievementSystemGui>();
    screen->Load();
  }

  std::filesystem::path folder;
  std::unique_ptr<TableCost> costs;
  std::unique_ptr<GameInfo> info;
  std::unique_ptr<AchievementSystem> achievements;
  std::unique_ptr<Map> map;
  std::unique_ptr<RewardAlertSystemGui> rewards;
  std::unique_ptr<Profile> profile;
  // What a level and its characters need; the characters' sets and
  // skeletons stay loaded from one input to the next.
  std::unique_ptr<GamePanel> panel;
  std::unique_ptr<Orvik::SkeletonManager> skeletons;
  std::unique_ptr<Orvik::ParticleManager> particles;
  std::unique_ptr<PersAnimationManager> sets;
  Orvik::AnimatedSprite* tiles = nullptr;
  Fuzz::DemoLevels::Held level{nullptr, &Fuzz::DemoLevels::Release};
  // The achievements screen, its rows over the live achievements.
  std::unique_ptr<Orvik::FontManager> fonts;
  std::unique_ptr<Orvik::GuiManager> gui;
  std::unique_ptr<AchievementSystemGui> screen;
};


void ShowAchievements(SaveWorld& world) {
  AchievementSystemGui& screen = *world.screen;
  screen.SetEnabled(true);
  for (int tab = 0; tab < 3; ++tab) {
    screen.SetBookMark(tab);
    if (screen.Slider()) screen.Slider()->SetValue(0.5f * static_cast<float>(tab));
    screen.Update(0.1f);
    Fuzz::FuzzWorld::Get().Render().BeginScene(nullptr);
    screen.Draw();
    Fuzz::FuzzWorld::Get().Render().EndScene();
  }
  screen.SetEnabled(false);
}

bool LoadUserList(Profile& profile) { return profile.LoadUsers(true); }
bool LoadSettingsQuietly(Profile& profile) { return profile.LoadSettings(false); }

// The level-save file names its level by index after the version.
void ContinueLevel(SaveWorld& world, const uint8_t* content, std::size_t size) {
  const auto& levels = Fuzz::DemoLevels::All();
  if (levels.empty()) return;
  Orvik::BinaryReader header(content, size);
  header.ReadU32();
  const uint32_t index = header.ReadU32();
  const Fuzz::DemoLevels::Entry* named =
      index < 99 ? Fuzz::DemoLevels::Find(static_cast<uint16_t>(index + 1)) : nullptr;
  world.profile->mLevelIndex = (named ? named->number : levels.front().number) - 1;
  world.profile->LoadLevel();
  if (!world.level) return;
  // Whatever was applied must run and save again.
  world.level->Update(1.0f / 60.0f);
  Orvik::BinaryWriter writer;
  world.level->mSaveLoadManager->SaveAll(writer);
  world.level.reset();
}

SaveWorld& World() {
  // What every level reads and never changes is read once per process.
  Fuzz::FuzzLevel::Get();
  static SaveWorld world;
  return world;
}

}  // namespace

// Before the first input, untimed: every demo level is built once, so that
// what a level loads the first time it is built (its characters' pictures
// and sets) is loaded before any input is timed, and the achievements
// screen is drawn once.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SaveWorld& world = World();
  for (const Fuzz::DemoLevels::Entry& entry : Fuzz::DemoLevels::All()) Fuzz::DemoLevels::Build(entry);
  ShowAchievements(world);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  SaveWorld& world = World();
  if (size == 0) return 0;
  static const char* const kFiles[] = {"Users.dat",   "Save0_1.dat", "Save0_2.dat", "Save0_3.dat",
                                       "Save0_5.dat", "Save0b.dat",  "Save0_4.dat"};
  const unsigned kind = data[0] % 7;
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
  // A player's file beside a user list: a list that cannot be read is made
  // again from the players' files, naming them from what still reads of it.
  if (kind == 0) std::ofstream(world.folder / "Save3_1.dat", std::ios::binary);
  Profile& profile = *world.profile;
  profile.mUserId = 0;
  gUsersLoaded = kind != 0;
  switch (kind) {
    case 0: LoadUserList(profile); break;
    case 1: LoadSettingsQuietly(profile); break;
    case 2:
      profile.LoadAchievements();
      ShowAchievements(world);
      break;
    case 3: profile.LoadShopState(); break;
    case 4: profile.LoadProgress(); break;
    case 5: profile.LoadBestTimes(); break;
    default: ContinueLevel(world, data + 1, size - 1); break;
  }
  return 0;
}
