/*
 * Creates sprites and meshes of several kinds and owns them until they are deleted. Each Create
 * method builds its object and passes it to Keep, which appends it to mSprites and notes its place
 * in mPlaces. The two containers must change together, and a sprite leaves both before its
 * destructor runs.
 */
#include "engine/render/SpriteManager.h"

#include <iterator>

#include "engine/render/AnimatedMesh.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"

namespace Orvik {

SpriteManager::SpriteManager() = default;

// Runs while both containers still exist, so a sprite's destructor may call DeleteSprite.
SpriteManager::~SpriteManager() { DeleteAll(); }

// Returns the concrete type to the caller, while the list holds the sprite by its NullSprite base.
template <class T>
T* SpriteManager::Keep(std::unique_ptr<T> sprite) {
  T* kept = sprite.get();
  mSprites.push_back(std::move(sprite));
  // List iterators survive insertions and the erasing of other elements, so a stored place stays
  // valid until its own sprite goes.
  mPlaces[kept] = std::prev(mSprites.end());
  return kept;
}

Sprite* SpriteManager::CreateSprite(const std::string& imageFile) {
  return Keep(std::make_unique<Sprite>(imageFile));
}

Sprite* SpriteManager::CreateSpriteFromScript(const std::string& scriptFile, const std::string& tableName) {
  return Keep(std::make_unique<Sprite>(scriptFile, tableName));
}

Sprite* SpriteManager::CreateSpriteFromTable(const LuaObject& table) {
  return Keep(std::make_unique<Sprite>(table));
}

AnimatedSprite* SpriteManager::CreateAnimatedSprite(const std::string& imageFile) {
  return Keep(std::make_unique<AnimatedSprite>(imageFile));
}

AnimatedSprite* SpriteManager::CreateAnimatedSpriteFromScript(const std::string& scriptFile,
                                                              const std::string& tableName) {
  return Keep(std::make_unique<AnimatedSprite>(scriptFile, tableName));
}

AnimatedSprite* SpriteManager::CreateAnimatedSpriteFromTable(const LuaObject& table) {
  return Keep(std::make_unique<AnimatedSprite>(table));
}

Mesh* SpriteManager::CreateMesh(const std::string& imageFile, uint16_t width, uint16_t height) {
  return Keep(std::make_unique<Mesh>(imageFile, width, height));
}

Mesh* SpriteManager::CreateMeshFromScript(const std::string& scriptFile, const std::string& tableName) {
  return Keep(std::make_unique<Mesh>(scriptFile, tableName));
}

AnimatedMesh* SpriteManager::CreateAnimatedMeshFromScript(const std::string& scriptFile,
                                                          const std::string& tableName) {
  return Keep(std::make_unique<AnimatedMesh>(scriptFile, tableName));
}

AnimatedMesh* SpriteManager::CreateAnimatedMeshFromTable(const LuaObject& table) {
  return Keep(std::make_unique<AnimatedMesh>(table));
}

void SpriteManager::DeleteSprite(NullSprite* sprite) {
  // Looks up the address alone and reads nothing through the pointer.
  auto place = mPlaces.find(sprite);
  if (place == mPlaces.end()) return;
  // Unlisted before it is deleted, so a destructor that deletes another
  // sprite finds the list consistent.
  std::unique_ptr<NullSprite> doomed = std::move(*place->second);
  // The list node goes first, because the map entry holds the iterator to it. The sprite itself
  // dies when doomed leaves scope, after both erasures.
  mSprites.erase(place->second);
  mPlaces.erase(place);
}

void SpriteManager::DeleteAll() {
  // Front to back, in creation order.
  while (!mSprites.empty()) {
    // The front is fetched anew on each pass, since the destructor of doomed, run at the end of
    // the pass, may have removed further sprites.
    std::unique_ptr<NullSprite> doomed = std::move(mSprites.front());
    mPlaces.erase(doomed.get());
    mSprites.pop_front();
  }
}

bool SpriteManager::Owns(const NullSprite* sprite) const {
  return mPlaces.count(sprite) != 0;
}

}  // namespace Orvik
