/*
 * Loads a set of grid meshes, and optionally a set of images, by running one Lua file, then steps,
 * draws and releases them as a group. Load empties the container and fills it in the order the
 * lists are read. The public draws check their arguments and hand a range to DrawRange, which
 * lends each mesh a texture and blend mode for the draw. Meshes and textures go back to their
 * managers in Clear, which the destructor also runs. The free functions at the end work through a
 * pointer that may be null.
 */
#include "game/game/AniMeshContainer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/log/LogManager.h"
#include "engine/render/AnimatedMesh.h"
#include "engine/render/RenderData.h"
#include "engine/render/SpriteManager.h"
#include "engine/render/TextureManager.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaScript.h"
#include "engine/script/LuaStackGuard.h"
#include "engine/script/ScriptFileCache.h"
#include "game/util/GameFlags.h"

AniMeshContainer::~AniMeshContainer() { Clear(); }

// Clear comes first, so a second Load replaces the set instead of adding to it, and entity
// pointers taken earlier are no longer valid.
void AniMeshContainer::Load(bool useImageList, const std::string& file) {
  Clear();
  mUseImageList = useImageList ? 1 : 0;
  // One run of the file: every mesh is read from the tables it left.
  Orvik::ScriptFileCache::Read(file, true, [&](Orvik::LuaScript& script) {
    std::vector<std::string> names;
    // Counts on past the cap while names stops at it, so the log can give the real length: 300
    // names leave listed at 300 and names at 256.
    std::size_t listed = 0;
    script.GetGlobal("MeshList").ForEachPair([&](const Orvik::LuaObject&, const Orvik::LuaObject& value) {
      // Numbers read as text too; only real strings name meshes.
      if (!value.IsString() || value.IsNumber()) return;
      if (++listed <= kMaxMeshes) names.push_back(value.ToString());
    });
    if (listed > kMaxMeshes)
      Orvik::LogManager::LogAlways("%s: %zu meshes listed, the first %zu kept", file.c_str(), listed, kMaxMeshes);
    if (mUseImageList) {
      std::vector<std::string> images;
      script.GetGlobal("ImageList").GetStringList(images);
      if (images.size() > kMaxMeshes) images.resize(kMaxMeshes);
      Orvik::TextureManager* textures = Orvik::TextureManager::Instance();
      // A slot is pushed even when there is no texture, so the image number given to the draws
      // still matches its place in the list.
      for (const std::string& image : images) mImages.push_back(textures ? textures->Load(image) : nullptr);
    }
    Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance();
    for (const std::string& name : names) {
      // Asked to quit while loading: the rest would never be shown.
      if (gQuit) break;
      Orvik::LuaStackGuard guard(script);
      Orvik::AnimatedMesh* mesh = sprites ? sprites->CreateAnimatedMeshFromTable(script.GetGlobal(name)) : nullptr;
      // An entity is added even when its mesh could not be made, which keeps the indices in step
      // with the names. The other methods therefore check mMesh for null.
      mEntities.push_back(new Entity{name, mesh, 1});
    }
  });
  // Looping is off after a load, so SetLoop has to be called after Load, not before.
  mLoop = 0;
}

void AniMeshContainer::Clear() {
  Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance();
  for (Entity* entity : mEntities) {
    if (entity->mMesh && sprites) sprites->DeleteSprite(entity->mMesh);
    delete entity;
  }
  mEntities.clear();
  Orvik::TextureManager* textures = Orvik::TextureManager::Instance();
  // One Unload for each texture that Load stored, so an image listed twice is given back twice.
  for (Orvik::Texture* image : mImages)
    if (image && textures) textures->Unload(image);
  mImages.clear();
}

bool AniMeshContainer::Update(float dt) {
  bool going = false;
  // No early return at the first mesh still going: the ones after it would miss this step.
  for (Entity* entity : mEntities)
    if (entity->mMesh && entity->mMesh->Update(dt)) going = true;
  return going;
}

// Not a plain query: meshes with key frames are advanced by dt while being asked. With Update in
// the same frame, leave dt at 0 or they move twice. An empty container counts as finished.
bool AniMeshContainer::IsFinished(float dt) {
  bool finished = true;
  for (Entity* entity : mEntities) {
    if (!entity->mMesh || entity->mMesh->mMeshFrames.empty()) continue;
    if (entity->mMesh->Update(dt)) finished = false;
  }
  return finished;
}

void AniMeshContainer::DrawRange(uint16_t image, int x, int y, std::size_t first, std::size_t end, bool glow) {
  mDrawnAt = Orvik::Vector2(static_cast<float>(x), static_cast<float>(y));
  Orvik::Texture* texture = nullptr;
  // An image number past the list leaves the texture null, and in image-list mode that null stands
  // in for the mesh's own texture during the draw.
  if (mUseImageList && image < mImages.size()) texture = mImages[image];
  for (std::size_t i = first; i < end && i < mEntities.size(); ++i) {
    Entity* entity = mEntities[i];
    Orvik::AnimatedMesh* mesh = entity->mMesh;
    if (!mesh || !entity->mVisible) continue;
    Orvik::Texture* own = mesh->mRenderData.mTexture;
    if (mUseImageList) mesh->mRenderData.mTexture = texture;
    const int32_t blend = mesh->mRenderData.mBlendMode;
    mesh->mRenderData.mBlendMode = Orvik::RenderData::kBlendAlpha;
    mesh->Draw(x, y, mesh->mNumsCellX, mesh->mNumsCellY);
    // The glow is a second pass of the same mesh at the same place, added onto the first, which
    // brightens it.
    if (glow) {
      mesh->mRenderData.mBlendMode = Orvik::RenderData::kBlendAdd;
      mesh->Draw(x, y, mesh->mNumsCellX, mesh->mNumsCellY);
    }
    // Blend mode and texture were changed for this draw alone; both are put back so the mesh keeps
    // its own settings.
    mesh->mRenderData.mBlendMode = blend;
    mesh->mRenderData.mTexture = own;
  }
}

void AniMeshContainer::Draw(uint16_t image, int x, int y, bool glow) {
  DrawRange(image, x, y, 0, mEntities.size(), glow);
}

void AniMeshContainer::DrawFirst(uint16_t image, int x, int y, int count, bool glow) {
  // Returns before DrawRange, so mDrawnAt keeps the place of the last real draw.
  if (!mUseImageList || count <= 0) return;
  std::size_t end = static_cast<std::size_t>(count);
  if (end > mEntities.size()) {
    Orvik::LogManager::LogAlways("AniMeshContainer::DrawFirst: %d meshes asked, %zu there", count,
                                 mEntities.size());
    end = mEntities.size();
  }
  DrawRange(image, x, y, 0, end, glow);
}

void AniMeshContainer::DrawFrom(uint16_t image, int x, int y, int first, bool glow) {
  // A first at or past the end passes this check and gives an empty range: nothing is drawn, but
  // mDrawnAt still moves.
  if (!mUseImageList || first < 0) return;
  DrawRange(image, x, y, static_cast<std::size_t>(first), mEntities.size(), glow);
}

void AniMeshContainer::SetLoop(bool loop) {
  mLoop = loop ? 1 : 0;
  for (Entity* entity : mEntities)
    if (entity->mMesh) entity->mMesh->mLoop = mLoop;
}

void AniMeshContainer::SetTime(float time) {
  mTime = time;
  for (Entity* entity : mEntities)
    if (entity->mMesh) entity->mMesh->mTime = time;
}

AniMeshContainer::Entity* AniMeshContainer::GetEntity(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= mEntities.size()) return nullptr;
  return mEntities[static_cast<std::size_t>(index)];
}

void AniMeshContainer::SetEntitySrcRect(int index, const Orvik::Rect& rect) {
  Entity* entity = GetEntity(index);
  if (!entity || !entity->mMesh) return;
  entity->mMesh->SetGridSrcRect(static_cast<int>(rect.left), static_cast<int>(rect.top),
                                static_cast<int>(rect.right), static_cast<int>(rect.bottom));
}

// Negates the points in place, in each key frame: x = 30 becomes -30, mirrored about the mesh's
// own x = 0. A second call undoes the first.
void AniMeshContainer::MirrorX() {
  for (Entity* entity : mEntities) {
    if (!entity->mMesh) continue;
    for (auto& frame : entity->mMesh->mMeshFrames)
      for (Orvik::Vector2& point : frame.mPoints) point.x = -point.x;
  }
}

// Nulls the caller's pointer too, so a repeated call or a later hint arrow call finds null and
// does nothing.
void DeleteAniMeshContainer(AniMeshContainer** container) {
  if (!container || !*container) return;
  delete *container;
  *container = nullptr;
}

void LoadHintArrow(AniMeshContainer** container) {
  if (!container || !*container) return;
  (*container)->Load(true, "hintarrow.mesh");
  (*container)->SetLoop(true);
}

void UpdateHintArrow(AniMeshContainer** container, float dt) {
  if (!container || !*container) return;
  for (AniMeshContainer::Entity* entity : (*container)->mEntities)
    if (entity->mMesh) entity->mMesh->Update(dt);
}

// Puts the corner 118 left of and 177 above the position: (400, 300) draws at (282, 123), and
// mDrawnAt records that corner.
void DrawHintArrow(AniMeshContainer** container, const Orvik::Vector2& position) {
  if (!container || !*container) return;
  (*container)->Draw(0, static_cast<int>(position.x - 118.0f), static_cast<int>(position.y - 177.0f), false);
}
