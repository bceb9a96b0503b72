/*
 * Update runs the captions, overlay and animation, while Draw brings the meshes in by groups, each
 * group sharing one static tint. Every group starts at its own time and takes a second to appear.
 */
#include "game/scene/ClipScene5.h"

#include <algorithm>

namespace {
void Raise(Orvik::Colour& tint, float dt) { tint.a = std::min(tint.a + dt, 1.0f); }
}  // namespace

void ClipScene5::Init() {
  LoadCaptions({"scene_5", "scene_5_1", "scene_5_2"});
  mM1.Load("scene_5.anim", false, 25);
  CreateOverlay();
  for (int i : {5, 14, 15, 16, 19, 20}) mM1.Tint(i, Orvik::Colour(1.0f, 1.0f, 1.0f, 0.0f));
}

void ClipScene5::Release() {
  mM1.Release();
  ReleaseOverlay();
}

bool ClipScene5::Update() {
  const float dt = Advance();
  const float t = mTime;
  if (Between(0.0f, 33.0f)) {
    mM1.mVisible = 1;
    if (Between(4.0f, 7.0f)) CaptionIn(0, dt);
    if (Between(10.0f, 11.0f)) CaptionOut(dt);
    if (Between(11.0f, 12.0f)) CaptionIn(1, dt);
    if (Between(16.0f, 17.0f)) CaptionOut(dt);
    if (Between(17.0f, 18.0f)) CaptionIn(2, dt);
    if (Between(26.0f, 27.0f)) OverlayUp(dt);
    if (t > 27.0f) CaptionOut(dt);
    mM1.Update(dt);
  }
  return t <= kEnd;
}

void ClipScene5::Draw() {
  const float dt = FrameTime();
  const float t = mTime;
  mM1.Draw();
  // The tints outlive the scene object, so without this reset a second showing would begin with
  // everything already in place.
  if (t < 1.0f) sTint1.a = sTint2.a = sTint3.a = sTint4.a = 0.0f;
  // Set after the draw: they show from the next frame.
  if (t > 3.2f) Raise(sTint3, dt);
  // Meshes sharing a tint appear together: 5 and 19 from 3.2 s, 14, 23 and 24 from 11.3 s, 16 and
  // 20 from 13 s, 15 and 21 from 14.5 s.
  mM1.Tint(5, sTint3);
  mM1.Tint(19, sTint3);
  if (t > 11.3f) Raise(sTint4, dt);
  for (int i : {14, 23, 24}) mM1.Tint(i, sTint4);
  if (t > 13.0f) Raise(sTint2, dt);
  mM1.Tint(16, sTint2);
  mM1.Tint(20, sTint2);
  if (t > 14.5f) Raise(sTint1, dt);
  mM1.Tint(15, sTint1);
  mM1.Tint(21, sTint1);
  DrawOverlay();
  DrawCaption();
}
