#pragma once
// A level made as the game makes one, for tests, benchmarks and fuzz
// targets: built from a file (a grid made in memory or a demo level file
// read), then its farm objects' art and its characters loaded, in the
// game's order, and begun. What it needs around it (a file system over the
// demo data, the particle, skeleton and character-set managers, the cost
// records) is the caller's: TestSupport::LevelWorld makes all of it.
#include <cstdint>
#include <memory>

#include "game/entity/EntityManager.h"
#include "game/game/FieldGrid.h"
#include "game/game/Level.h"
#include "game/game/LevelFile.h"
#include "game/pers/PersManager.h"

namespace TestSupport {

// What a level loads before it begins. A continued level is built and
// begun before its save is read; a level whose objects' art is left out
// runs its rules without their pictures.
struct LevelLoads {
  bool objects = true;
  bool characters = true;
  bool begin = true;
};

inline void StartLevel(Level& level, LevelLoads loads = {}) {
  if (loads.objects) level.mEntityManager->Load();
  // Characters walk with their animations, loaded after the objects that
  // placed them.
  if (loads.characters) level.mPersManager->Load();
  if (loads.begin) level.Begin();
}

inline std::unique_ptr<Level> BuildLevel(const LevelFile& file, uint16_t number = 1, LevelLoads loads = {}) {
  auto level = std::make_unique<Level>();
  level->Build(number, file);
  StartLevel(*level, loads);
  return level;
}

// One cell of a level file's grid, objects or ground.
inline void Put(LevelFile::Grid& grid, int column, int row, uint16_t code) { grid[CellIndex(column, row)] = code; }

}  // namespace TestSupport
