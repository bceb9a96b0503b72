/*
 * Cross-fades two sets of meshes within a single layer. Update changes the tints and the meshes'
 * animation together, and Draw adds the overlay and caption.
 */
#include "game/scene/ClipScene3.h"

#include <algorithm>

#include "engine/render/AnimatedMesh.h"
#include "game/game/AniMeshContainer.h"

void ClipScene3::Init() {
  LoadCaptions({"scene_3", "scene_3_1"});
  mM1.Load("scene_3.anim", false, 10);
  CreateOverlay();
  mFadeIn = 0.0f;
  mFadeOut = 1.0f;
  mM1.Tint(5, Orvik::Colour(1.0f, 1.0f, 1.0f, 0.0f));
}

void ClipScene3::Release() {
  mM1.Release();
  ReleaseOverlay();
}

bool ClipScene3::Update() {
  const float dt = Advance();
  const float t = mTime;
  if (Between(0.0f, 33.0f)) {
    mM1.mVisible = 1;
    if (Between(1.0f, 8.0f)) CaptionIn(0, dt);
    if (t > 6.0f) {
      // A quarter per second makes this fade last four seconds, from 6 to 10 s. Mesh 5 rises from
      // 8.5 to 12.5 s, so the two overlap.
      mFadeOut = std::max(mFadeOut - 0.25f * dt, 0.0f);
      for (int i = 0; i <= 9; ++i)
        if (i < 5 || i > 7) mM1.Tint(i, Orvik::Colour(1.0f, 1.0f, 1.0f, mFadeOut));
      if (t > 8.5f) {
        mFadeIn = std::min(mFadeIn + 0.25f * dt, 1.0f);
        mM1.Tint(5, Orvik::Colour(1.0f, 1.0f, 1.0f, mFadeIn));
      }
      // Until 8 s the CaptionIn above cancels this step, holding the caption just below full; the
      // real fade runs from 8 to 9 s.
      if (t < 9.0f) CaptionOut(dt);
    }
    if (Between(9.0f, 11.0f)) CaptionIn(1, dt);
    if (Between(23.0f, 28.0f)) OverlayUp(dt);
    if (t > 24.0f) CaptionOut(dt);
    if (mM1.mMeshes)
      for (AniMeshContainer::Entity* entity : mM1.mMeshes->mEntities)
        if (entity->mMesh) entity->mMesh->Update(dt);
  }
  return t <= kEnd;
}

void ClipScene3::Draw() {
  mM1.Draw();
  DrawOverlay();
  DrawCaption();
}
