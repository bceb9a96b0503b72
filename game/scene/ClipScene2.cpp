/*
 * Plays two layers one after the other, changing over at 12 s, with three captions timed on the
 * shared clock.
 */
#include "game/scene/ClipScene2.h"

void ClipScene2::Init() {
  LoadCaptions({"scene_2", "scene_2_1", "scene_2_1_1"});
  mM1.Load("scene_2.anim", false, 0);
  mM2.Load("scene_2.1.anim", false, 0);
  CreateOverlay();
}

void ClipScene2::Release() {
  mM1.Release();
  mM2.Release();
  ReleaseOverlay();
}

bool ClipScene2::Update() {
  const float dt = Advance();
  const float t = mTime;
  if (Between(0.0f, 12.0f)) {
    mM1.mVisible = 1;
    if (Between(3.0f, 8.0f)) CaptionIn(0, dt);
    if (t > 11.0f) CaptionOut(dt);
    mM1.Update(dt);
  } else if (t >= 12.0f) {
    mM1.mVisible = 0;
    if (Between(12.0f, 25.0f)) {
      mM2.mVisible = 1;
      if (Between(12.0f, 18.0f)) CaptionIn(1, dt);
      // This second empties the alpha, so the next caption rises from nothing at 19 s.
      if (Between(18.0f, 19.0f)) CaptionOut(dt);
      if (Between(19.0f, 24.0f)) CaptionIn(2, dt);
      if (t > 24.0f) {
        CaptionOut(dt);
        OverlayUp(dt);
      }
      mM2.Update(dt);
    }
  }
  // From 25 s to the end no fade or animation runs; the darkened picture simply holds.
  return t <= kEnd;
}

void ClipScene2::Draw() {
  mM1.Draw();
  mM2.Draw();
  DrawOverlay();
  DrawCaption();
}
