// Every hand-written demo level played for a while in the real game, then saved as the
// game saves a level the player leaves. These saves are the seeds of the
// level and save fuzz targets: the level's record stream behind the
// stream target's selector byte (tests/fuzz/seeds/level_stream/
// demo_levNN.sav) and the whole level-save file behind the save target's
// file byte (tests/fuzz/seeds/save_files/demo_levNN.dat). A change of the
// game that changes a save makes them stale; VERDALIA_WRITE_SEEDS=1 writes
// them afresh. The same saves of levels 1 and 2, written back in the first
// layout, are the first-layout fixtures LevelContinue continues
// (tests/fixtures/saves/first_layout_levNN.dat): made here, they follow the
// levels as they change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/file/BinaryWriter.h"
#include "engine/util/Random.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityBuilding.h"
#include "game/entity/EntityGarden.h"
#include "game/entity/EntityManager.h"
#include "game/entity/EntityStorehouse.h"
#include "game/entity/EntityWaterwell.h"
#include "game/game/Level.h"
#include "game/game/LevelTaskInfo.h"
#include "game/gui/Education.h"
#include "game/pers/Pers.h"
#include "game/pers/PersRunGardener.h"
#include "game/records/GameInfo.h"
#include "game/profile/Profile.h"
#include "game/records/SaveLoadManager.h"
#include "game/util/GameFlags.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/FixedRandClock.h"
#include "tests/support/GameDriver.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The save target's first byte for the level-save file; the stream
// target's first byte is the level's place among the demo levels, from 1,
// shifted past its two mode bits.
constexpr uint8_t kLevelSaveFile = 6;
constexpr int kStreamLevelShift = 2;
// Steps as long as the game allows, so that the play costs few frames.
constexpr int kFramesPerSecond = 10;
// The level's file header: version, level index, rival counter, layout,
// record count and the optional records held.
constexpr std::size_t kLevelSaveHeader = 24;
// The first layout's header: version, level index and rival counter.
constexpr std::size_t kFirstLayoutHeader = 12;
// The levels whose saves are also kept in the first layout.
constexpr int kFirstLayoutLevels[] = {1, 2};

// Records whose layout changed since the first are written below as the
// first layout had them; a newer layout must be taught there too.
static_assert(SaveLoadManager::kLayout == SaveLoadManager::kTutorialHireWayBackLayout,
              "write the records of the new layout as the first layout had them");

const std::filesystem::path kSeeds = std::filesystem::path(FIXTURES_DIR) / ".." / "fuzz" / "seeds";
const std::filesystem::path kFixtureSaves = std::filesystem::path(FIXTURES_DIR) / "saves";

// The demo levels, in number order: the order the stream target numbers them.
std::vector<int> AllLevels() {
  std::vector<int> numbers;
  for (int number = 1; number <= 99; ++number) {
    char name[16];
    std::snprintf(name, sizeof name, "lev%02d.lev", number);
    if (std::filesystem::exists(std::filesystem::path(MEDIA_DIR) / name)) numbers.push_back(number);
  }
  return numbers;
}

// The levels written by hand: their saves are the seeds; the table's levels
// are built from the same few layouts.
bool HandWritten(int number) {
  char name[16];
  std::snprintf(name, sizeof name, "lev%02d.txt", number);
  return std::filesystem::exists(std::filesystem::path(FIXTURES_DIR) / ".." / ".." / "media" / "levels" / name);
}

Bytes ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

bool Hired(const Entity& entity) { return entity.mWorker && entity.mWorker->mIsActive; }

// What a player does in a round over the field, as the panels' buttons do
// it: buys each plot for sale, hires its worker, orders the first good of
// every staffed garden, building and well, and buys the storehouse's first
// offered good.
void PlayARound(Level& level) {
  for (const auto& [kind, entity] : level.mEntityManager->mEntities) {
    if (auto* garden = dynamic_cast<EntityGarden*>(entity)) {
      garden->OnPanelElement("TABGARDEN_BUY");
      garden->OnPanelElement("CHAR_BUY");
      if (Hired(*garden)) garden->OnPanelElement("GARDEN_TASK1");
    } else if (auto* building = dynamic_cast<EntityBuilding*>(entity)) {
      building->OnPanelElement("TABBUILDING_BUY");
      building->OnPanelElement("CHAR_BUY");
      if (Hired(*building)) building->OnPanelElement("BUILDING_TASK1");
    } else if (auto* well = dynamic_cast<EntityWaterwell*>(entity)) {
      well->OnPanelElement("WAT_TASK1");
    }
  }
  if (EntityStorehouse* house = level.GetStorehouse()) house->BuyOfferedGood();
}

struct DemoSave {
  Bytes stream;  // the level's records
  Bytes file;    // the level-save file as the game wrote it
  Bytes first;   // the same save as the first layout wrote it
};

// The level's records as the first layout wrote them: the gardeners'
// without the errand flag, the tutorial's without the rope's tips, each
// followed by its length, the tutorial's last.
Bytes FirstLayoutRecords(const SaveLoadManager& manager) {
  Orvik::BinaryWriter writer;
  const auto save = [&writer](SaveLoadObject* object) {
    const std::size_t start = writer.Size();
    if (auto* gardener = dynamic_cast<PersRunGardener*>(object)) {
      PersRunGardener::Record record = gardener->MakeRecord();
      record.mHasErrand = false;
      record.ReadWrite(writer);
    } else if (auto* tutorial = dynamic_cast<Education*>(object)) {
      Education::Record record = tutorial->MakeRecord();
      record.mBeforeRopeTips = true;
      record.ReadWrite(writer);
    } else {
      object->Save(writer);
    }
    writer.WriteI32(static_cast<int32_t>(writer.Size() - start));
  };
  for (SaveLoadObject* object : manager.GetObjects()) save(object);
  if (manager.GetTutorial()) save(manager.GetTutorial());
  return writer.Bytes();
}

// The file in the first layout: its version, level index and rival counter
// with no layout, count or held words after them, the records above, and
// the reward queue the file ends with.
Bytes FirstLayoutFile(const Bytes& file, std::size_t streamSize, const Bytes& records) {
  Bytes first(file.begin(), file.begin() + kFirstLayoutHeader);
  first.insert(first.end(), records.begin(), records.end());
  first.insert(first.end(), file.begin() + static_cast<std::ptrdiff_t>(kLevelSaveHeader + streamSize), file.end());
  return first;
}

// The level started on its own money, played for 20 simulated seconds, a
// round every 5, and saved in the middle of its work: characters walking,
// orders queued and in work, crops growing, with no dialog up.
DemoSave PlayAndSave(TestSupport::GameDriver& game, int number) {
  DemoSave save;
  EXPECT_TRUE(game.StartLevel(static_cast<uint16_t>(number))) << "level " << number;
  Level* level = Level::Instance();
  if (!level || !level->mEntityManager) return save;
  game.Step();
  for (int round = 0; round < 4; ++round) {
    PlayARound(*level);
    game.Step(5 * kFramesPerSecond);
  }
  EXPECT_FALSE(gGamePaused) << "level " << number << " is still in play";
  EXPECT_GT(_GetLevelTaskInfo()->mTime, 19.0f) << "level " << number;

  Profile& profile = game.TheProfile();
  EXPECT_TRUE(profile.SaveLevel());
  save.file = ReadAll(profile.GetSlotFileName(Profile::kLevel, profile.mUserId));
  Orvik::BinaryWriter writer;
  SaveLoadManager::Instance()->SaveAll(writer);
  save.stream = writer.Bytes();
  // The file is the header, these records and the reward queue.
  EXPECT_GT(save.file.size(), kLevelSaveHeader + save.stream.size());
  EXPECT_TRUE(std::equal(save.stream.begin(), save.stream.end(), save.file.begin() + kLevelSaveHeader))
      << "level " << number << "'s file holds its records as they stand";
  if (std::find(std::begin(kFirstLayoutLevels), std::end(kFirstLayoutLevels), number) != std::end(kFirstLayoutLevels))
    save.first = FirstLayoutFile(save.file, save.stream.size(), FirstLayoutRecords(*SaveLoadManager::Instance()));
  return save;
}

void CheckSeed(const std::filesystem::path& path, const Bytes& made) {
  if (const char* write = std::getenv("VERDALIA_WRITE_SEEDS"); write && std::string(write) == "1") {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(made.data()), static_cast<std::streamsize>(made.size()));
  }
  const Bytes kept = ReadAll(path);
  const auto differ = std::mismatch(kept.begin(), kept.end(), made.begin(), made.end());
  EXPECT_TRUE(kept == made) << path << " is stale from byte " << (differ.first - kept.begin())
                            << ": run this test with VERDALIA_WRITE_SEEDS=1";
}

TEST(DemoLevelSaves, TheLevelAndSaveFuzzSeedsAreSavesOfEveryDemoLevelPlayed) {
  TestSupport::AssertionRecorder reports;
  const std::vector<int> levels = AllLevels();
  ASSERT_FALSE(levels.empty());
  TestSupport::GameDriver::Options options;
  options.framesPerSecond = kFramesPerSecond;
  TestSupport::GameDriver game(options);
  ASSERT_TRUE(game.Start());
  gUsersLoaded = true;
  game.TheProfile().mUserId = 1;
  // A new player's rival counter, which the level-save file's header holds:
  // a game played before in this process may have left it counting.
  gRivalCounter = 0;
  for (std::size_t k = 0; k < levels.size(); ++k) {
    if (!HandWritten(levels[k])) continue;
    // The same random numbers whatever ran before in this process, and the
    // same clock for the buyers' stops, which seed from it.
    Orvik::SeedRand(1);
    const TestSupport::FixedRandClock fixedClock(1);
    const DemoSave save = PlayAndSave(game, levels[k]);
    ASSERT_FALSE(save.stream.empty()) << "level " << levels[k];
    char name[32];
    std::snprintf(name, sizeof name, "demo_lev%02d", levels[k]);
    Bytes stream = save.stream;
    stream.insert(stream.begin(), static_cast<uint8_t>((k + 1) << kStreamLevelShift));
    CheckSeed(kSeeds / "level_stream" / (std::string(name) + ".sav"), stream);
    Bytes file = save.file;
    file.insert(file.begin(), kLevelSaveFile);
    CheckSeed(kSeeds / "save_files" / (std::string(name) + ".dat"), file);
    if (!save.first.empty()) {
      // The first layout's head holds the task's money where the newer
      // holds its layout word, whose top bit is set.
      EXPECT_EQ(save.first[kFirstLayoutHeader + 3] & 0x80, 0) << "level " << levels[k];
      std::snprintf(name, sizeof name, "first_layout_lev%02d", levels[k]);
      CheckSeed(kFixtureSaves / (std::string(name) + ".dat"), save.first);
    }
  }
  EXPECT_EQ(reports.Count(), 0u) << (reports.Count() ? reports.Reports()[0] : "");
}

}  // namespace
