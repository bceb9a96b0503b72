#pragma once
// The demo data set's levels, for the fuzz targets that read a level's
// save: the numbers it has a level file for ("lev01.lev" to "lev99.lev",
// read and passing the loader's rules), in number order, each file read
// once; and a level built from one as a continued level is built before
// its save is read, its characters loaded, held so that its end leaves
// nothing behind. Needs a file system over the
// demo data, and the particle, skeleton and character-set managers.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/file/BinaryReader.h"
#include "engine/file/FileSysManager.h"
#include "engine/render/AnimatedMesh.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/render/SpriteManager.h"
#include "game/game/GameField.h"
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

// The tutorial of the level built last (level 1's saves are taken on its
// first play: its tutorial's record is last in them), kept beside the level
// as the game keeps it.
inline std::unique_ptr<Education>& Tutorial() {
  static std::unique_ptr<Education> tutorial;
  return tutorial;
}

// A level's end as a target that builds one for every input needs it: the
// level goes, then its tutorial, and the images of its animated
// backgrounds, which the game leaves with the sprite manager, are given
// back, so that an input leaves nothing behind for the next one.
inline void Release(Level* level) {
  if (!level) return;
  std::vector<Orvik::NullSprite*> images;
  if (level->mField)
    for (const GameField::AnimBackground& record : level->mField->mAnimBackgrounds) {
      images.push_back(record.sprite);
      images.push_back(record.mesh);
    }
  delete level;
  Tutorial().reset();
  Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance();
  std::sort(images.begin(), images.end());
  images.erase(std::unique(images.begin(), images.end()), images.end());
  if (sprites)
    for (Orvik::NullSprite* image : images) sprites->DeleteSprite(image);
}

using Held = std::unique_ptr<Level, void (*)(Level*)>;

inline Held Hold(std::unique_ptr<Level> level) { return Held(level.release(), &Release); }

inline Held Build(const Entry& entry) {
  Tutorial().reset();
  Held level = Hold(TestSupport::BuildLevel(entry.file, entry.number, {.objects = false}));
  if (entry.number == 1) {
    Tutorial() = std::make_unique<Education>("Education1.lua", level->mSaveLoadManager.get());
    Tutorial()->Load();
  }
  return level;
}

}  // namespace Fuzz::DemoLevels
