// A level's save through its farm objects: saved with orders queued,
// rebuilt from its file, read back and saved again to the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityManager.h"
#include "game/entity/EntityStorehouse.h"
#include "game/game/LevelTaskInfo.h"
#include "game/records/SaveLoadManager.h"
#include "game/records/TypeEntity.h"
#include "tests/game/entity/FixtureLevel.h"
#include "tests/support/LevelWorld.h"

namespace {

// Built and begun as a continued level is before its save is read.
constexpr TestSupport::LevelLoads kContinued{.objects = false, .characters = false};

std::vector<uint8_t> Save(Level& level) {
  Orvik::BinaryWriter writer;
  level.mSaveLoadManager->SaveAll(writer);
  return writer.Bytes();
}

// The fixture level played a little: two orders at the press, a seed
// ordered in the garden, the press's worker at its door, and goods in the
// storehouse: one at rest, one arriving, one leaving.
// With its characters loaded (as the game and the level-stream fuzz target
// load them) their records are in its save.
std::vector<uint8_t> PlayedStream(TestSupport::LevelWorld& world, bool loadCharacters = false) {
  Level* level = &world.Build(FixtureLevel::File(), 1, {.objects = false, .characters = loadCharacters});
  Entity* press = level->mEntityManager->GetByKind(TE_JUICER);
  Entity* garden = level->mEntityManager->GetByKind(TE_GARDEN);
  EXPECT_NE(press, nullptr);
  EXPECT_NE(garden, nullptr);
  if (!press || !garden) return {};
  EXPECT_EQ(press->mUpgrade, 1) << "the level the file placed it at";
  EXPECT_EQ(press->mCapacity, 3);
  EXPECT_TRUE(press->AddOrder(89));
  EXPECT_TRUE(press->AddOrder(90));
  EXPECT_TRUE(garden->AddOrder(84));
  press->mWorkerInside = 1;
  auto* house = level->GetStorehouse();
  EXPECT_NE(house, nullptr);
  if (!house) return {};
  EXPECT_TRUE(house->mCells.AddItem(84));
  EXPECT_TRUE(house->mCells.AddItem(85));
  house->Update(0.6f);
  EXPECT_TRUE(house->mCells.PickItemAnimatedById(85));
  house->Update(0.2f);
  EXPECT_TRUE(house->mCells.AddItem(86));
  house->Update(0.1f);
  return Save(*level);
}

const std::filesystem::path kSeed =
    std::filesystem::path(FIXTURES_DIR) / ".." / "fuzz" / "seeds" / "level_stream" / "fixture_played.sav";
// The seed's first byte has the stream target read the rest into this level.
constexpr uint8_t kSeedOnTheFixtureLevel = 2;

TEST(FarmLevelSave, RoundTripThroughARebuiltLevel) {
  TestSupport::LevelWorld world;
  const auto& reports = world.Reports();
  const std::vector<uint8_t> saved = PlayedStream(world);
  ASSERT_FALSE(saved.empty());
  Level* level = &world.Build(FixtureLevel::File(), 1, kContinued);
  Orvik::BinaryReader reader(saved.data(), saved.size());
  EXPECT_TRUE(level->mSaveLoadManager->LoadAll(reader));
  EXPECT_TRUE(reader.AtEnd());
  Entity* press = level->mEntityManager->GetByKind(TE_JUICER);
  EXPECT_EQ(press->mOrders, (Orvik::SafeVector<uint8_t>{89, 90}));
  EXPECT_EQ(press->mWorkerInside, 1);
  auto* house = level->GetStorehouse();
  ASSERT_NE(house, nullptr);
  EXPECT_EQ(house->mCells.GetItemCounts(), (std::map<uint8_t, int32_t>{{84, 1}, {86, 1}})) << "85 is leaving";
  EXPECT_EQ(Save(*level), saved);
  EXPECT_EQ(reports.Count(), 0u);
}

// The level-stream fuzz target starts from the played stream, taken with
// the characters loaded as the target loads them (without their records
// it would refuse the stream at the first of them); a change of layout
// makes it stale, and VERDALIA_WRITE_SEEDS=1 writes it afresh.
TEST(FarmLevelSave, TheFuzzSeedIsTheRoundTripsStream) {
  TestSupport::LevelWorld world;
  const auto& reports = world.Reports();
  std::vector<uint8_t> saved = PlayedStream(world, true);
  saved.insert(saved.begin(), kSeedOnTheFixtureLevel);
  if (const char* write = std::getenv("VERDALIA_WRITE_SEEDS"); write && std::string(write) == "1") {
    std::filesystem::create_directories(kSeed.parent_path());
    std::ofstream(kSeed, std::ios::binary).write(reinterpret_cast<const char*>(saved.data()),
                                                 static_cast<std::streamsize>(saved.size()));
  }
  std::ifstream in(kSeed, std::ios::binary);
  const std::vector<uint8_t> seed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(seed, saved) << kSeed << " is stale: run this test with VERDALIA_WRITE_SEEDS=1";
  EXPECT_EQ(reports.Count(), 0u);
}

// A record damaged inside the stream stops the load at its object: the
// press's base record, the storehouse's cell record.
TEST(FarmLevelSave, ADamagedEntityRecordIsAMismatch) {
  TestSupport::LevelWorld world;
  const auto& reports = world.Reports();
  const std::vector<uint8_t> saved = Save(world.Build(FixtureLevel::File(), 1, kContinued));
  // The press's record: selectable 1, type 30, no orders; then capacity 0.
  std::vector<uint8_t> press = saved;
  const std::vector<uint8_t> head = {1, TE_JUICER, 0, 0, 0, 0};
  auto at = std::search(press.begin(), press.end(), head.begin(), head.end());
  ASSERT_NE(at, press.end());
  at[6] = 0;
  // The storehouse's cell record: 3 columns, 4 rows, 12 cells; then 4 columns.
  std::vector<uint8_t> house = saved;
  const std::vector<uint8_t> grid = {3, 0, 0, 0, 4, 0, 0, 0, 12, 0, 0, 0};
  at = std::search(house.begin(), house.end(), grid.begin(), grid.end());
  ASSERT_NE(at, house.end());
  at[0] = 4;
  for (const std::vector<uint8_t>* stream : {&press, &house}) {
    Level* level = &world.Build(FixtureLevel::File(), 1, kContinued);
    Orvik::BinaryReader reader(stream->data(), stream->size());
    EXPECT_FALSE(level->mSaveLoadManager->LoadAll(reader));
    EXPECT_EQ(level->mEntityManager->GetByKind(TE_JUICER)->mCapacity, 3);
    auto* store = level->GetStorehouse();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->mCells.mColumns, 3);
  }
  EXPECT_EQ(reports.Count(), 0u);
}

}  // namespace
