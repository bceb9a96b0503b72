/*
 * The shared machinery behind the cut-scenes. A scene fills its captions, layers and effects in
 * Init, then calls Advance once per Update and passes the returned step to the fades, while
 * Between compares mTime with both ends excluded. Fades add or subtract dt on an alpha clamped to
 * 0..1, so a full one takes a second of calls. Drawing only shows the state the update left, and
 * scenes draw the overlay before the caption so that text stays readable on black.
 */
#include "game/scene/ClipScene.h"

#include <algorithm>
#include <cmath>

#include "engine/app/TimerManager.h"
#include "engine/gui/Text.h"
#include "engine/log/LogManager.h"
#include "engine/particle/BaseParticleSystem.h"
#include "engine/particle/ParticleManager.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/render/AnimatedMesh.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteManager.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaScript.h"
#include "engine/script/LuaStackGuard.h"
#include "game/game/AniMeshContainer.h"

// Null for a layer not loaded or an entry without a mesh, so callers test the result before
// touching vertices.
Orvik::AnimatedMesh* ClipScene::Layer::Mesh(int index) const {
  if (!mMeshes) return nullptr;
  AniMeshContainer::Entity* entity = mMeshes->GetEntity(index);
  return entity ? entity->mMesh : nullptr;
}

void ClipScene::Layer::Load(const char* file, bool imageList, int meshesUsed) {
  Release();
  mMeshes = new AniMeshContainer();
  mMeshes->Load(imageList, file);
  // Loading leaves the layer hidden until the timeline raises the flag. A meshesUsed of 0 turns
  // the count check below off.
  mVisible = 0;
  const int count = static_cast<int>(mMeshes->mEntities.size());
  if (count < meshesUsed)
    Orvik::LogManager::LogAlways("%s: %d meshes, the scene uses %d; the missing ones are not shown", file, count,
                                 meshesUsed);
}

void ClipScene::Layer::Release() { DeleteAniMeshContainer(&mMeshes); }

bool ClipScene::Layer::Update(float dt) { return mMeshes && mMeshes->Update(dt); }

void ClipScene::Layer::Draw(int x, int y) {
  if (mVisible && mMeshes) mMeshes->Draw(0, x, y, false);
}

void ClipScene::Layer::Tint(int index, const Orvik::Colour& colour) {
  if (Orvik::AnimatedMesh* mesh = Mesh(index)) mesh->SetColour(colour);
}

// Leaves mActive to the scene; Step and Draw do not look at it. With no particle manager mSystem
// stays null and both do nothing.
void ClipScene::Effect::Create(const char* file, const char* table) {
  Release();
  if (Orvik::ParticleManager::Instance()) mSystem = Orvik::ParticleManager::CreateRunning(file, table);
}

void ClipScene::Effect::Release() {
  mSystem.reset();
  mActive = 0;
}

void ClipScene::Effect::Step(float dt) {
  if (mSystem) mSystem->Update(dt);
}

void ClipScene::Effect::Draw() {
  if (mSystem) mSystem->Draw(Orvik::Vector2(0.0f, 0.0f));
}

ClipScene::ClipScene() : mCaptionText(std::make_unique<Orvik::Text>(kCaptionFile, "Text")) {}

// Frees the overlay only. The layers' containers are freed by the derived scene's Release, which
// has to run before destruction.
ClipScene::~ClipScene() { ReleaseOverlay(); }

void ClipScene::LoadCaptions(std::initializer_list<const char*> globals) {
  Orvik::LuaScript script;
  script.DoFile(kCaptionKeysFile);
  Orvik::LuaStackGuard guard(script);
  for (const char* name : globals) {
    const Orvik::LuaObject value = script.GetGlobal(name);
    if (value.IsString() && !value.IsNumber()) {
      mCaptions.push_back(value.ToString());
    } else {
      Orvik::LogManager::LogAlways("%s: no caption key %s", kCaptionKeysFile, name);
      // The empty entry holds the place, so the captions after it keep the indexes the timeline
      // uses.
      mCaptions.emplace_back();
    }
  }
}

void ClipScene::CreateOverlay() {
  ReleaseOverlay();
  Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance();
  if (!sprites) return;
  mOverlay = sprites->CreateSprite("empty");
  if (!mOverlay) return;
  mOverlay->SetSrcRect(0, 0, 1024, 768);
  mOverlay->SetColour(0.0f, 0.0f, 0.0f, 0.0f);
}

void ClipScene::ReleaseOverlay() {
  if (mOverlay)
    if (Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance()) sprites->DeleteSprite(mOverlay);
  mOverlay = nullptr;
}

float ClipScene::FrameTime() {
  const Orvik::TimerManager* timer = Orvik::TimerManager::Instance();
  return timer ? timer->mDeltaTime : 0.0f;
}

float ClipScene::Advance() {
  // The absolute value keeps the scene clock from running backwards on a negative frame time.
  const float dt = std::fabs(FrameTime());
  mTime += dt;
  return dt;
}

// The text changes at once while the alpha carries on from its last value, so a scene fades the
// old caption out before naming a new index.
void ClipScene::CaptionIn(int index, float dt) {
  mCaptionIndex = index;
  mCaptionColour.a = std::min(mCaptionColour.a + dt, 1.0f);
}

void ClipScene::CaptionOut(float dt) { mCaptionColour.a = std::max(mCaptionColour.a - dt, 0.0f); }

void ClipScene::OverlayUp(float dt) {
  if (!mOverlay) return;
  Orvik::Colour colour = mOverlay->mColour;
  colour.a = std::min(colour.a + dt, 1.0f);
  mOverlay->SetColour(colour);
}

void ClipScene::DrawOverlay() {
  if (mOverlay) mOverlay->DrawStretched(0, 0, 1024, 768);
}

void ClipScene::DrawCaption() {
  if (mCaptionIndex < 0 || static_cast<std::size_t>(mCaptionIndex) >= mCaptions.size() || !mCaptionText) return;
  const std::string& key = mCaptions[static_cast<std::size_t>(mCaptionIndex)];
  // An empty key still draws when mText is set, which is how ClipScene6 supplies a composed
  // caption.
  if (key.empty() && mCaptionText->mText.empty()) return;
  mCaptionText->mCaption = key;
  // Only the alpha comes from the fade; red, green and blue stay those of the text object.
  Orvik::Colour colour = mCaptionText->mColour;
  colour.a = mCaptionColour.a;
  mCaptionText->SetColour(colour);
  mCaptionText->Draw();
}
