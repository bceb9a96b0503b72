// Any bytes as the saved stream of a level in progress, read into the
// fixture level rebuilt from its file. Reading must refuse what does not fit
// the rebuilt objects, never crash, and leave a level that saves again.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteManager.h"
#include "game/profile/SaveLoadManager.h"
#include "game/profile/TableCost.h"
#include "tests/fuzz/FuzzWorld.h"
#include "tests/game/entity/FixtureLevel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static TableCost costs;
  // The field's tile sheet stays loaded between inputs: every level built
  // here would read it again.
  static Orvik::Sprite* sheet = Fuzz::FuzzWorld::Get().FreshSprites().CreateSprite("obj1.jpg");
  (void)sheet;
  std::unique_ptr<Level> level = FixtureLevel::Build();
  Orvik::BinaryReader reader(data, size);
  level->mSaveLoadManager->LoadAll(reader);
  // Whatever was applied must run and save again.
  level->Update(1.0f / 60.0f);
  Orvik::BinaryWriter writer;
  level->mSaveLoadManager->SaveAll(writer);
  return 0;
}
