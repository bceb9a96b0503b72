/*
 * Holds the loading, stepping, drawing and releasing that the level backgrounds build on. A
 * derived Load calls the Load helpers, which store what they make in the members here; its Update
 * and Draw then call the matching helpers in the order that level needs. A sprite or mesh that
 * could not be made stays as a null pointer, which the update and draw helpers skip. The
 * destructor gives the sprites and meshes back, so derived classes that keep a pointer to one must
 * not delete it.
 */
#include "game/game/Background.h"

#include <algorithm>

#include "engine/render/AnimatedSprite.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderData.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteManager.h"
#include "engine/render/StillLayer.h"
#include "game/game/Bk01.h"
#include "game/game/Bk02.h"
#include "game/game/Bk03.h"
#include "game/game/Bk04.h"

namespace {
constexpr int kPictureWidth = 1024;
}

// Only constructs the background; its sprites, meshes and birds come with Load.
std::unique_ptr<Background> Background::Create(uint8_t type) {
  switch (type) {
    case 1: return std::make_unique<Bk02>();
    case 2: return std::make_unique<Bk03>();
    case 3: return std::make_unique<Bk04>();
    default: return std::make_unique<Bk01>();
  }
}

// The birds are plain objects deleted here, while the sprites and meshes go back through the
// sprite manager. This runs after the derived destructor.
Background::~Background() {
  for (int i = 0; i < mBirds.GetUsed(); ++i) delete mBirds[i];
  mBirds.Clear();
  std::vector<Orvik::NullSprite*> made = {mSky, mPicture, mBirdSprite};
  for (Water& water : mWaters) made.push_back(water.mMesh);
  made.insert(made.end(), mTurningParts.begin(), mTurningParts.end());
  // A background that was never loaded made nothing and needs no manager.
  if (std::none_of(made.begin(), made.end(), [](Orvik::NullSprite* sprite) { return sprite != nullptr; })) return;
  if (Orvik::SpriteManager* sprites = Orvik::_GetSpriteManager()) {
    for (Orvik::NullSprite* sprite : made) sprites->DeleteSprite(sprite);
  }
}

// Pins are absolute positions, not moves, so pinning twice gives the same shape. They work as
// screen positions because DrawWater draws the meshes at (0, 0).
void Background::PinGrid(Orvik::Mesh& mesh, const std::vector<Pin>& pins) {
  for (const Pin& pin : pins) {
    if (pin.mRow >= mesh.mNumsCellY || pin.mColumn >= mesh.mNumsCellX || !mesh.HasGrid()) continue;
    Orvik::RenderVertex& vertex = mesh.GridVertex(pin.mColumn, pin.mRow);
    vertex.x = pin.mX;
    vertex.y = pin.mY;
  }
}

void Background::LoadSky(const std::string& file) {
  mSky = Orvik::_GetSpriteManager()->CreateAnimatedSpriteFromScript(file, "Sky");
}

void Background::LoadPicture(const std::string& image, int height) {
  mPicture = Orvik::_GetSpriteManager()->CreateSprite(image);
  // Shows the image's top strip of the given height, at full width: a height of 722 takes the part
  // 1024 x 722.
  if (mPicture) mPicture->SetSrcRect(0, 0, kPictureWidth, height);
}

void Background::LoadBirdSprite(const std::string& file, float alpha) {
  mBirdSprite = Orvik::_GetSpriteManager()->CreateAnimatedSpriteFromScript(file, "Bird");
  // Kept until DrawBirds, which sets it on the sprite at each draw.
  mBirdAlpha = alpha;
}

void Background::LoadBirds(const std::string& file) {
  // Both birds start at frame 0, but at 10 and 11 frames per second they drift apart: after half a
  // second, 5 against 5.5, before any wrap.
  mBirds.Add(new BackgroundBird(kFirstBirdRate, file, "BirdPath1"));
  mBirds.Add(new BackgroundBird(kSecondBirdRate, file, "BirdPath2"));
}

Orvik::Mesh* Background::LoadWater(const std::string& file, const std::string& table, float scrollRate) {
  Orvik::Mesh* mesh = Orvik::_GetSpriteManager()->CreateMeshFromScript(file, table);
  // The order of loading is also the order of drawing, so a water loaded later lies over an
  // earlier one.
  mWaters.push_back(Water{mesh, scrollRate});
  return mesh;
}

Orvik::Mesh* Background::LoadTurningPart(const std::string& image, uint16_t size) {
  Orvik::Mesh* mesh = Orvik::_GetSpriteManager()->CreateMesh(image, size, size);
  // Turned coordinates reach past the image's edge: clamping shows its
  // transparent border there instead of the opposite side.
  if (mesh) mesh->mRenderData.mAddressMode = Orvik::RenderData::kAddressClamp;
  // Listed here for release; the caller keeps the returned pointer to turn and draw the part.
  mTurningParts.push_back(mesh);
  return mesh;
}

void Background::UpdateBirds(float dt) {
  // Without a sprite the count is 0, which holds the flap at frame 0 while the birds still move
  // along their paths.
  const std::size_t frames = mBirdSprite ? mBirdSprite->mFrames.size() : 0;
  for (int i = 0; i < mBirds.GetUsed(); ++i) mBirds[i]->Update(dt, frames);
}

void Background::UpdateWater(float dt) {
  for (Water& water : mWaters) {
    if (!water.mMesh) continue;
    // Moves the texture, not the surface, so pinned corners stay where they are. At a rate of
    // 0.01, v falls by 1, one texture height, in 100 seconds.
    for (Orvik::RenderVertex& vertex : water.mMesh->mGrid) vertex.v -= dt * water.mScrollRate;
  }
}

void Background::UpdateSky(float dt) {
  if (mSky) mSky->Update(dt);
}

void Background::DrawWater() {
  for (Water& water : mWaters) {
    if (water.mMesh) water.mMesh->Draw(0, 0, water.mMesh->mNumsCellX, water.mMesh->mNumsCellY);
  }
}

// The sky changes its frame every few seconds, so it counts as still: the
// level's picture is composed again when it does.
void Background::DrawSky() {
  Orvik::StillLayer still;
  if (mSky) mSky->DrawEx();
}

void Background::DrawPicture() {
  Orvik::StillLayer still;
  if (mPicture) mPicture->Draw(0, 0);
}

void Background::DrawBirds() {
  if (!mBirdSprite || mBirdSprite->mFrames.empty()) return;  // no frame to clamp to
  mBirdSprite->SetColour(1.0f, 1.0f, 1.0f, mBirdAlpha);
  const std::size_t last = mBirdSprite->mFrames.size() - 1;
  for (int i = 0; i < mBirds.GetUsed(); ++i) {
    const BackgroundBird& bird = *mBirds[i];
    // Drops the fraction of the flap clock, then clamps: 4.7 shows frame 4, or frame 3 if the
    // sprite has just four frames.
    const std::size_t frame = std::min(static_cast<std::size_t>(bird.mFrame), last);
    // Cuts the position to whole pixels, so a bird at x = 120.7 is drawn at 120.
    const float x = static_cast<float>(static_cast<int>(bird.mPosition.x));
    const float y = static_cast<float>(static_cast<int>(bird.mPosition.y));
    mBirdSprite->DrawFrameTransformed(static_cast<uint16_t>(frame), x, y, kBirdScale, kBirdScale, 0.0f, 0.0f, 0.0f);
  }
}
