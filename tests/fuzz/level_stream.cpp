// Any bytes as the record stream of a saved level, read into a level built
// in memory. Reading must refuse what does not fit the built level and never
// crash; a stream it accepts must save again to the same bytes; and refused
// or not, whatever was applied must run a step and save again, and the
// storehouse window opened on it clicks through both pages.
//
// Each level's characters are loaded, so that their records are in the
// stream.
//
// The first byte chooses: its bits 2 and up a demo level, by its place
// among the demo data set's levels from 1 (whose saves taken in play are
// seeds), or 0 for a level built here; bit 1 which one (clear: the small
// level of StreamLevel.h, with two thieves, a garden, a mill, a roaster's fairy
// and a well, whose save with the fairy in flight is a seed; set: the
// fixture level of the save round trip, whose played save is a seed); bit 0 what
// the rest is (clear: the stream itself; set: edits of the level's own
// save, pairs of position and value, a last odd byte cutting the stream
// there), so that damage near a good save is reached without seeds.
//
// An accepted stream is followed, as in the level save, by the reward
// window's queue: whatever it holds, only known achievements may be kept,
// each once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
#include "engine/particle/ParticleManager.h"
#include "engine/render/SkeletonManager.h"
#include "engine/render/SpriteManager.h"
#include "game/game/Level.h"
#include "game/game/LevelFile.h"
#include "engine/gui/FontManager.h"
#include "engine/gui/GuiManager.h"
#include "game/gui/GamePanel.h"
#include "game/gui/RewardAlertSystemGui.h"
#include "game/gui/StoreHouseGUI.h"
#include "game/pers/PersAnimationManager.h"
#include "game/pers/PersManager.h"
#include "game/records/AchievementSystem.h"
#include "game/records/SaveLoadManager.h"
#include "game/records/TableCost.h"
#include "tests/fuzz/DemoLevels.h"
#include "tests/fuzz/FuzzWorld.h"
#include "tests/fuzz/FuzzLevel.h"
#include "tests/fuzz/StreamLevel.h"
#include "tests/game/entity/FixtureLevel.h"

namespace {

constexpr uint8_t kEdits = 1;
constexpr uint8_t kFixtureLevel = 2;
constexpr int kDemoLevelShift = 2;

// Which level: 0 the small one, 1 the fixture level, 2 and up the demo
// levels in number order.
using Choice = std::size_t;

Choice Choose(uint8_t selector) {
  const std::size_t demo = (selector >> kDemoLevelShift) % (Fuzz::DemoLevels::All().size() + 1);
  if (demo > 0) return demo + 1;
  return (selector & kFixtureLevel) ? 1 : 0;
}

Fuzz::DemoLevels::Held Built(Choice choice) {
  if (choice >= 2) return Fuzz::DemoLevels::Build(Fuzz::DemoLevels::All()[choice - 2]);
  static const LevelFile small = Fuzz::StreamLevel();
  static const LevelFile fixtureLevel = FixtureLevel::File();
  return Fuzz::DemoLevels::Hold(TestSupport::BuildLevel(choice == 1 ? fixtureLevel : small, 1, {.objects = false}));
}

std::vector<uint8_t> SaveAll(Level& level) {
  Orvik::BinaryWriter writer;
  level.mSaveLoadManager->SaveAll(writer);
  return writer.TakeBytes();
}

// A fresh save of each level, made when first asked for.
const std::vector<uint8_t>& GoodSave(Choice choice) {
  static std::vector<std::vector<uint8_t>> saves(Fuzz::DemoLevels::All().size() + 2);
  if (saves[choice].empty()) saves[choice] = SaveAll(*Built(choice));
  return saves[choice];
}

// The storehouse window over whatever the stream left: opened on the level,
// both pages edited through their buttons' steps, drawn and committed.
void ClickThroughStoreWindow() {
  static Orvik::FontManager fonts;
  static Orvik::GuiManager gui;
  static StoreHouseGUI window;
  static bool loaded = false;
  if (!loaded) window.Load();
  loaded = true;
  Fuzz::FuzzWorld& world = Fuzz::FuzzWorld::Get();
  window.ClearOffered();
  window.AddOffered(84);
  window.AddOffered(98);
  window.SetEnabled(true);
  for (uint8_t page = 0; page < 2; ++page) {
    window.mPage = page;
    window.SetPageLook();
    for (int32_t row = 0; row < 3; ++row) {
      if (page == 0) {
        window.PutOne(row);
        window.PutAll(row);
      } else {
        window.BuyOne(row);
      }
    }
    window.Update(1.0f / 60.0f);
    world.Render().BeginScene(nullptr);
    window.Draw();
    world.Render().EndScene();
    if (page == 0) {
      window.CommitSale();
    } else {
      window.CommitBuy();
    }
  }
  window.SetEnabled(false);
}

std::vector<uint8_t> Edited(Choice choice, const uint8_t* data, std::size_t size) {
  std::vector<uint8_t> bytes = GoodSave(choice);
  std::size_t k = 0;
  for (; k + 1 < size; k += 2) bytes[data[k] % bytes.size()] = data[k + 1];
  if (k < size) bytes.resize(data[k] % bytes.size());
  return bytes;
}

// The queue after the records: bounded, known ids only, no id twice.
void ReadRewards(Orvik::BinaryReader& reader) {
  static AchievementSystem achievements;
  static bool defined = false;
  if (!defined) {
    // Ids 0..14, as the demo data defines them.
    for (uint32_t id = 0; id < 15; ++id) achievements.AddAchievement(id, std::make_unique<Achievement>());
    defined = true;
  }
  static RewardAlertSystemGui rewards;
  rewards.LoadQueue(reader);
  if (rewards.mQueue.size() > RewardAlertSystemGui::kMaxQueued) std::abort();
  for (std::size_t i = 0; i < rewards.mQueue.size(); ++i) {
    if (!achievements.GetAchievement(rewards.mQueue[i])) std::abort();
    for (std::size_t j = 0; j < i; ++j)
      if (rewards.mQueue[j] == rewards.mQueue[i]) std::abort();
  }
}

void LoadAll(Choice choice, const uint8_t* data, std::size_t size) {
  auto level = Built(choice);
  Orvik::BinaryReader reader(data, size);
  const bool accepted = level->mSaveLoadManager->LoadAll(reader);
  if (accepted) ReadRewards(reader);
  const std::vector<uint8_t> again = SaveAll(*level);
  // Whatever was applied must run and save again.
  level->Update(1.0f / 60.0f);
  SaveAll(*level);
  ClickThroughStoreWindow();
  level->Update(1.0f / 60.0f);
  SaveAll(*level);
  if (!accepted) return;
  level.reset();
  auto fresh = Built(choice);
  Orvik::BinaryReader back(again.data(), again.size());
  if (!fresh->mSaveLoadManager->LoadAll(back) || SaveAll(*fresh) != again) std::abort();
}

// What every input stands on, made once: what every level reads and never
// changes, the characters' sets and skeletons, and the field's tile
// picture (held so that each level shares it instead of decoding it again).
void Ready() {
  Fuzz::FuzzWorld::Get();
  Fuzz::FuzzLevel::Get();
  static TableCost costs;
  static GamePanel panel;
  static Orvik::SkeletonManager skeletons;
  static Orvik::ParticleManager particles;
  static PersAnimationManager sets;
  static Orvik::AnimatedSprite* tiles = Orvik::_GetSpriteManager()->CreateAnimatedSprite("obj1.jpg");
  (void)tiles;
}

}  // namespace

// Before the first input, untimed: every level is built and its own save
// read back once, so that what a level loads the first time it is built
// (its characters' pictures and sets) is loaded before any input is timed.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Ready();
  for (Choice choice = 0; choice < Fuzz::DemoLevels::All().size() + 2; ++choice) {
    const std::vector<uint8_t>& save = GoodSave(choice);
    LoadAll(choice, save.data(), save.size());
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  Ready();
  if (size == 0) return 0;
  const Choice choice = Choose(data[0]);
  if (data[0] & kEdits) {
    const std::vector<uint8_t> bytes = Edited(choice, data + 1, size - 1);
    LoadAll(choice, bytes.data(), bytes.size());
  } else {
    LoadAll(choice, data + 1, size - 1);
  }
  return 0;
}
