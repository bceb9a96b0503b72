// What starting a level reads, in the real game: a sprite file holding many
// sprites' tables runs once, and a level started again after itself reads
// no picture again, yet looks the same; pictures the level before did not
// show are read.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/TextureManager.h"
#include "engine/script/ScriptFileCache.h"
#include "engine/util/Random.h"
#include "game/main/Game.h"
#include "game/main/Main.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/GameDriver.h"

namespace {

// The same seeds for both starts.
void Seed() {
  std::srand(1);
  Orvik::SeedRand(1);
}

TEST(LevelStart, ReadsEachSpriteFileOnceAndAgainAfterItselfNoPicture) {
  TestSupport::AssertionRecorder reports;
  TestSupport::GameDriver game;
  ASSERT_TRUE(game.Start());
  Orvik::TextureManager& textures = *Orvik::TextureManager::Instance();

  // The busiest level: sixty plant sprites from one file.
  const uint64_t plantRuns = Orvik::ScriptFileCache::GetRuns("plants.lua");
  const uint64_t filesBefore = textures.GetFilesLoaded();
  Seed();
  ASSERT_TRUE(game.StartLevel(67));
  EXPECT_EQ(Orvik::ScriptFileCache::GetRuns("plants.lua"), plantRuns + 1);
  const uint64_t firstFiles = textures.GetFilesLoaded() - filesBefore;
  EXPECT_GT(firstFiles, 10u);
  ASSERT_TRUE(game.Step());
  const std::vector<uint8_t> first = game.ReadPicture(0, 0, 1024, 768);

  const uint64_t filesAgain = textures.GetFilesLoaded();
  Seed();
  ASSERT_TRUE(game.StartLevel(67));
  EXPECT_EQ(textures.GetFilesLoaded(), filesAgain);
  EXPECT_EQ(Orvik::ScriptFileCache::GetRuns("plants.lua"), plantRuns + 2);
  ASSERT_TRUE(game.Step());
  const std::vector<uint8_t> second = game.ReadPicture(0, 0, 1024, 768);
  EXPECT_TRUE(second == first) << "the level looks otherwise when started again";

  // Level 1 shows fewer pictures: after it, level 67 reads again those the
  // smaller level let go, and only those.
  ASSERT_TRUE(game.StartLevel(1));
  const uint64_t filesAfterOne = textures.GetFilesLoaded();
  ASSERT_TRUE(game.StartLevel(67));
  const uint64_t readAgain = textures.GetFilesLoaded() - filesAfterOne;
  EXPECT_GT(readAgain, 0u);
  EXPECT_LT(readAgain, firstFiles);
  EXPECT_EQ(reports.Count(), 0u);
}


// The texture of a picture file, by the end of its name.
const Orvik::Texture* Picture(const std::string& file) {
  for (const auto& [key, texture] : Orvik::TextureManager::Instance()->mTextures)
    if (key.size() >= file.size() && key.compare(key.size() - file.size(), file.size(), file) == 0)
      return texture.get();
  return nullptr;
}

std::size_t EvictedBytes() {
  std::size_t bytes = 0;
  for (const auto& [key, texture] : Orvik::TextureManager::Instance()->mTextures)
    if (texture->IsEvicted()) bytes += static_cast<std::size_t>(texture->mWidth * texture->mHeight * 4.0f);
  return bytes;
}

TEST(LevelStart, TheMenusAndTheMapsPicturesGoWhileALevelPlaysAndComeBackWithTheirScreens) {
  TestSupport::AssertionRecorder reports;
  TestSupport::GameDriver game;
  ASSERT_TRUE(game.Start());
  const int settle = static_cast<int>(Main::kFramesBeforeEvicting) + 1;
  ASSERT_TRUE(game.Step(settle));
  Game::Instance()->ReturnToMap();
  ASSERT_TRUE(game.Step(settle));
  const Orvik::Texture* sky = Picture("menu_sky.jpg");
  const Orvik::Texture* map = Picture("map_background.png");
  ASSERT_TRUE(sky && map);
  EXPECT_TRUE(sky->IsEvicted()) << "the menu's sky on the map";
  EXPECT_FALSE(map->IsEvicted());

  ASSERT_TRUE(game.StartLevel(9));
  TestSupport::GameDriver::LetTheLevelRun();
  ASSERT_TRUE(game.Step(settle));
  EXPECT_TRUE(map->IsEvicted()) << "the map's picture in a level";
  EXPECT_TRUE(sky->IsEvicted());
  // The menu's and the map's pictures, some 17 MiB, are no longer on the device.
  EXPECT_GT(EvictedBytes(), 12u << 20);

  // Back on the map its pictures are there from its first frame, and the
  // level's go in turn.
  Game::Instance()->ReturnToMap();
  EXPECT_FALSE(map->IsEvicted());
  EXPECT_NE(map->GetDeviceTexture(), 0u);
  const Orvik::Texture* field = Picture("bk1.jpg");
  ASSERT_TRUE(field);
  EXPECT_FALSE(field->IsEvicted());
  ASSERT_TRUE(game.Step(settle));
  EXPECT_TRUE(field->IsEvicted()) << "the level's background on the map";
  EXPECT_EQ(reports.Count(), 0u);
}

}  // namespace
