/*
 * Shows one layer up to 9 s and a second one after it, where meshes 9 and 10 fade in over the old
 * picture. Their alphas are kept in mLevel9 and mLevel10 because Tint sets a whole colour each
 * time.
 */
#include "game/scene/ClipScene4.h"

#include <algorithm>

void ClipScene4::Init() {
  LoadCaptions({"scene_4", "scene_4_1", "scene_4_2", "scene_4_3", "scene_4_4"});
  mM1.Load("scene_4.anim", false, 0);
  mM2.Load("scene_4.1.anim", false, 11);
  CreateOverlay();
  mM2.Tint(9, Orvik::Colour(1.0f, 1.0f, 1.0f, 0.0f));
  mM2.Tint(10, Orvik::Colour(1.0f, 1.0f, 1.0f, 0.0f));
  mLevel9 = mLevel10 = 0.0f;
}

void ClipScene4::Release() {
  mM1.Release();
  mM2.Release();
  ReleaseOverlay();
}

bool ClipScene4::Update() {
  const float dt = Advance();
  const float t = mTime;
  if (Between(0.0f, 9.0f)) {
    mM1.mVisible = 1;
    if (Between(2.0f, 4.0f)) CaptionIn(0, dt);
    if (t > 8.0f) CaptionOut(dt);
    mM1.Update(dt);
  } else if (t >= 9.0f) {
    mM1.mVisible = 0;
    // Between excludes its ends, so a clock of exactly 9.0 hides the first layer without yet
    // showing the second.
    if (Between(9.0f, 37.0f)) {
      mM2.mVisible = 1;
      if (t < 15.0f) CaptionIn(1, dt);
      if (Between(15.0f, 16.0f)) CaptionOut(dt);
      if (Between(16.0f, 18.0f)) CaptionIn(2, dt);
      if (t > 18.0f) {
        mLevel9 = std::min(mLevel9 + dt, 1.0f);
        mM2.Tint(9, Orvik::Colour(1.0f, 1.0f, 1.0f, mLevel9));
      }
      if (t > 20.0f) {
        // Cut in one step: mesh 9, rising since 18 s, is already opaque by now.
        mM2.Tint(0, Orvik::Colour(1.0f, 1.0f, 1.0f, 0.0f));
        mM2.Tint(1, Orvik::Colour(1.0f, 1.0f, 1.0f, 0.0f));
      }
      if (t > 22.0f) {
        mLevel10 = std::min(mLevel10 + dt, 1.0f);
        mM2.Tint(10, Orvik::Colour(1.0f, 1.0f, 1.0f, mLevel10));
      }
      if (Between(25.0f, 26.0f)) CaptionOut(dt);
      if (Between(26.0f, 27.0f)) CaptionIn(3, dt);
      if (Between(30.0f, 31.0f)) CaptionOut(dt);
      if (Between(31.0f, 32.0f)) CaptionIn(4, dt);
      // The screen is dark by about 34 s, leaving a last second of caption on black.
      if (Between(33.0f, 34.0f)) OverlayUp(dt);
      if (t > 35.0f) CaptionOut(dt);
      mM2.Update(dt);
    }
  }
  return t <= kEnd;
}

void ClipScene4::Draw() {
  mM1.Draw();
  mM2.Draw();
  DrawOverlay();
  DrawCaption();
}
