// Every level of the campaign as a player meets it: once the ropes a level sells are
// bought, every production building's door and every gardener's place beside
// his garden reach the storehouse, so that each worker and gardener can do
// its errands.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/file/BinaryReader.h"
#include "engine/particle/ParticleManager.h"
#include "game/entity/EntityBuilding.h"
#include "game/entity/EntityGarden.h"
#include "game/entity/EntityManager.h"
#include "game/entity/EntityRope.h"
#include "game/entity/EntityStorehouse.h"
#include "game/game/GameField.h"
#include "game/game/Level.h"
#include "game/game/LevelFile.h"
#include "game/records/TableCost.h"
#include "game/records/TypeEntity.h"
#include "tests/support/LevelWorld.h"

namespace {

// Each case reads the level file named by its parameter, builds it in mWorld without characters,
// lays the ropes straight onto the GameField's grid and then asks FindPath for a way from each
// building and garden to the storehouse. All ropes are laid before the first search, because a way
// may lead over a rope that stands later in the entity list.
class DemoLevels : public testing::TestWithParam<std::string> {
 protected:

  TestSupport::LevelWorld mWorld;
};

TEST_P(DemoLevels, OnceItsRopesAreBoughtEveryWorkplaceReachesTheStorehouse) {
  std::ifstream in(std::string(MEDIA_DIR) + "/" + GetParam() + ".lev", std::ios::binary);
  ASSERT_TRUE(in) << GetParam();
  // The {} stands for a default-constructed iterator, which marks the end of the stream, so the
  // whole file is read.
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  Orvik::BinaryReader reader(bytes.data(), bytes.size());
  LevelFile file;
  ASSERT_TRUE(file.Read(reader));
  Level& level = mWorld.Build(file, 1, {.characters = false});
  auto* field = dynamic_cast<GameField*>(level.Find("GameField"));
  auto* storehouse = level.mEntityManager->GetByKind(TE_STOREHOUSE);
  // The cast gives null if the object found is no GameField, and both pointers are dereferenced
  // below.
  ASSERT_TRUE(field && storehouse);
  TargetCell store;
  ASSERT_TRUE(storehouse->GetTargetCell(&store, 0));

  for (const auto& [kind, entity] : level.mEntityManager->mEntities) {
    if (auto* rope = dynamic_cast<EntityRope*>(entity)) {
      // Each point gets its own run, from the top that RunTop finds for the point's cell. No
      // purchase is played through, so the level's money doesn't matter here.
      for (const EntityRope::RopeTable& point : rope->mPoints) {
        int32_t column = 0;
        int32_t row = 0;
        EntityRope::PointCell(point, column, row);
        EntityRope::BuildRun(*field, column, EntityRope::RunTop(*field, column, row));
      }
    }
  }
  int workplaces = 0;
  for (const auto& [kind, entity] : level.mEntityManager->mEntities) {
    if (!dynamic_cast<EntityBuilding*>(entity) && !dynamic_cast<EntityGarden*>(entity)) continue;
    TargetCell from;
    from.i = entity->mCol;
    from.j = entity->mRow;
    // From the cell its worker stands on: a building's door, the gardener's
    // place beside his garden.
    ASSERT_TRUE(entity->GetTargetCell(&from, 0));
    std::vector<IJ> path;
    field->FindPath(path, IJ{from.i, from.j}, IJ{store.i, store.j});
    // An empty path counts as no way. EXPECT lets the loop go on, so one run names every workplace
    // that is cut off.
    EXPECT_FALSE(path.empty()) << GetParam() << ": kind " << int(kind) << " at " << from.i << "," << from.j
                               << " to the storehouse at " << store.i << "," << store.j;
    ++workplaces;
  }
  // Without this, a level with neither building nor garden would pass with nothing checked.
  EXPECT_GT(workplaces, 0) << GetParam();
  EXPECT_EQ(mWorld.Reports().Count(), 0u)
      << mWorld.FirstReport();
}

std::vector<std::string> AllLevels() {
  std::vector<std::string> names;
  // The range is fixed, not read from the directory: a missing file fails its own case, and a
  // level beyond 67 needs a new bound.
  for (int level = 1; level <= 67; ++level) {
    char name[8];
    // Two digits with a leading zero: 7 gives "lev07", which takes six of the eight bytes with its
    // terminator.
    std::snprintf(name, sizeof name, "lev%02d", level);
    names.push_back(name);
  }
  return names;
}

INSTANTIATE_TEST_SUITE_P(Levels, DemoLevels, testing::ValuesIn(AllLevels()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
