// Any bytes as the record stream of a saved level, read into a level built
// from a small complete level file. Reading must refuse what does not fit
// the built level and never crash; a stream it accepts must save again to
// the same bytes. An input whose first byte is odd is taken as edits of the
// level's own save (pairs of position and value, a last odd byte cutting
// the stream there), so damage near a good save is reached without seeds.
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
#include "game/game/FieldGrid.h"
#include "game/game/Level.h"
#include "game/game/LevelFile.h"
#include "game/gui/GamePanel.h"
#include "game/pers/PersAnimationManager.h"
#include "game/pers/PersManager.h"
#include "game/profile/SaveLoadManager.h"
#include "tests/fuzz/FuzzWorld.h"

namespace {

// A thief, a garden, a building and a well beside what every level needs;
// its characters are loaded, so their records are in the stream.
LevelFile MakeLevel() {
  LevelFile file;
  file.mMoney = 50;
  file.mGoals[0] = LevelFile::Goal{20, 300};
  for (uint8_t code = 1; code <= 9; ++code) file.mBuyers.push_back(code);
  file.mThieves = {LevelFile::Thief{1, 0, 12, 2}};
  for (int i = 0; i < kFieldColumns; ++i) file.mGround[CellIndex(i, 12)] = 34;
  auto put = [&file](int i, int j, uint16_t code) { file.mObjects[CellIndex(i, j)] = code; };
  put(0, 11, 2);
  put(1, 11, 10);
  put(5, 11, 17);
  put(6, 11, 17);
  put(15, 11, 3);
  for (int p = 0; p < 5; ++p) put(8 + p, 12, static_cast<uint16_t>(79 + p));
  put(2, 2, 5);
  put(3, 2, 5);
  for (int i = 2; i < 6; ++i) put(i, 3, 27);
  put(8, 4, 14);
  return file;
}

std::vector<uint8_t> SaveAll(Level& level) {
  Orvik::BinaryWriter writer;
  level.mSaveLoadManager->SaveAll(writer);
  return writer.TakeBytes();
}

const LevelFile& TheLevel() {
  static const LevelFile file = MakeLevel();
  return file;
}

// Built, its characters loaded (so that their records are in the stream),
// and started.
std::unique_ptr<Level> Built() {
  auto level = std::make_unique<Level>();
  level->Build(1, TheLevel());
  level->mPersManager->Load();
  level->Begin();
  return level;
}

std::vector<uint8_t> Edited(const uint8_t* data, std::size_t size) {
  static const std::vector<uint8_t> good = SaveAll(*Built());
  std::vector<uint8_t> bytes = good;
  std::size_t k = 1;
  for (; k + 1 < size; k += 2) bytes[data[k] % bytes.size()] = data[k + 1];
  if (k < size) bytes.resize(data[k] % bytes.size());
  return bytes;
}

bool LoadAll(const uint8_t* data, std::size_t size) {
  auto level = Built();
  Orvik::BinaryReader reader(data, size);
  if (!level->mSaveLoadManager->LoadAll(reader)) return false;
  const std::vector<uint8_t> again = SaveAll(*level);
  level.reset();
  auto fresh = Built();
  Orvik::BinaryReader back(again.data(), again.size());
  if (!fresh->mSaveLoadManager->LoadAll(back) || SaveAll(*fresh) != again) std::abort();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  Fuzz::FuzzWorld::Get();
  static GamePanel panel;
  // The characters' sets and skeletons stay loaded from one input to the next.
  static Orvik::SkeletonManager skeletons;
  static Orvik::ParticleManager particles;
  static PersAnimationManager sets;
  // Holds the field's tile picture, so each level shares it instead of
  // decoding it again.
  static Orvik::AnimatedSprite* tiles = Orvik::_GetSpriteManager()->CreateAnimatedSprite("obj1.jpg");
  (void)tiles;
  if (size > 0 && data[0] % 2 == 1) {
    const std::vector<uint8_t> bytes = Edited(data, size);
    LoadAll(bytes.data(), bytes.size());
  } else {
    LoadAll(data, size);
  }
  return 0;
}
