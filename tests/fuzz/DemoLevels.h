#pragma once
// The demo data set's levels, for the fuzz targets that read a level's
// save: the numbers it has a level file for ("lev01.lev" to "lev99.lev",
// read and passing the loader's rules), in number order, each file read
// once; and a level built from one as a continued level is built before
// its save is read, its characters loaded. Needs a file system over the
// demo data, and the particle, skeleton and character-set managers.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/file/BinaryReader.h"
#include "engine/file/FileSysManager.h"
#include "game/game/Level.h"
#include "game/game/LevelFile.h"
#include "game/game/LevelValidator.h"
#include "game/gui/Education.h"
#include "game/pers/PersManager.h"
#include "tests/support/LevelBuild.h"

namespace Fuzz::DemoLevels {

struct Entry {
  uint16_t number = 0;
  LevelFile file;
};

inline const std::vector<Entry>& All() {
  static const std::vector<Entry> levels = [] {
    std::vector<Entry> found;
    Orvik::FileSysManager* files = Orvik::FileSysManager::Instance();
    for (uint16_t number = 1; files && number <= 99; ++number) {
      char name[16];
      std::snprintf(name, sizeof name, "lev%02u.lev", static_cast<unsigned>(number));
      Orvik::FileData data;
      if (!files->FindFileData(name, data, "rb")) continue;
      Entry entry{number, LevelFile()};
      Orvik::BinaryReader reader = data.Reader();
      if (entry.file.Read(reader) && LevelValidator::Refusals(entry.file).empty()) found.push_back(std::move(entry));
    }
    return found;
  }();
  return levels;
}

// The level of the given number, or null when the data set has none.
inline const Entry* Find(uint16_t number) {
  for (const Entry& entry : All())
    if (entry.number == number) return &entry;
  return nullptr;
}

// Level 1's saves are taken on its first play: its tutorial's record is
// last in them. The tutorial of the level built last is kept here, as the
// game keeps it beside the level.
inline std::unique_ptr<Level> Build(const Entry& entry) {
  static std::unique_ptr<Education> tutorial;
  tutorial.reset();
  auto level = TestSupport::BuildLevel(entry.file, entry.number, {.objects = false});
  if (entry.number == 1) {
    tutorial = std::make_unique<Education>("Education1.lua", level->mSaveLoadManager.get());
    tutorial->Load();
  }
  return level;
}

}  // namespace Fuzz::DemoLevels
