// The levels the level and save fuzz targets build for every input: one
// built again and let go leaves the sprite manager as it found it. The
// game leaves a level's animated backgrounds' images there; an input that
// leaves something behind makes the fuzzer run it again and search the
// whole heap for a leak, and grows the process input by input.
#include <gtest/gtest.h>

#include <cstddef>

#include "engine/render/SpriteManager.h"
#include "engine/script/ScriptFileCache.h"
#include "game/game/GameField.h"
#include "game/game/Level.h"
#include "tests/fuzz/DemoLevels.h"
#include "tests/support/LevelWorld.h"

namespace {

TEST(LevelTargetLevels, ABuiltLevelLetGoLeavesNothingBehind) {
  TestSupport::LevelWorld world;
  Orvik::ScriptFileCache::Phase loading;
  const auto& levels = Fuzz::DemoLevels::All();
  ASSERT_FALSE(levels.empty());
  Orvik::SpriteManager& sprites = *Orvik::SpriteManager::Instance();
  int withBackgrounds = 0;
  for (const Fuzz::DemoLevels::Entry& entry : levels) {
    // The first build loads what stays for the next (the characters' sets).
    Fuzz::DemoLevels::Build(entry);
    const std::size_t before = sprites.GetCount();
    {
      const Fuzz::DemoLevels::Held level = Fuzz::DemoLevels::Build(entry);
      ASSERT_TRUE(level) << entry.number;
      if (!level->mField->mAnimBackgrounds.empty()) ++withBackgrounds;
    }
    EXPECT_EQ(sprites.GetCount(), before) << "level " << entry.number;
  }
  EXPECT_GT(withBackgrounds, 0) << "a level with animated backgrounds";
  EXPECT_EQ(world.Reports().Count(), 0u) << (world.Reports().Count() ? world.Reports().Reports()[0] : "");
}

}  // namespace
