/*
 * Runs four layers in turn, changing at 12, 22 and 28 s. Update picks the layer and times the
 * captions; the picture changes inside M1 are advanced by Draw, from colours prepared in Init. The
 * last caption is composed at draw time, since it contains the player's name.
 */
#include "game/scene/ClipScene6.h"

#include <algorithm>

#include "engine/gui/Text.h"
#include "engine/render/AnimatedMesh.h"
#include "engine/script/LocaleManager.h"
#include "game/scene/SceneMath.h"
#include "game/records/GameInfo.h"

namespace {
// Index of "scene_6_5" in the list given to LoadCaptions; the two must change together.
constexpr int kNamedCaption = 5;

void Shift(Orvik::Colour& colour, float by) { colour.a = std::clamp(colour.a + by, 0.0f, 1.0f); }

std::vector<Orvik::Colour> Alphas(std::initializer_list<float> alphas) {
  std::vector<Orvik::Colour> colours;
  for (float a : alphas) colours.emplace_back(1.0f, 1.0f, 1.0f, a);
  return colours;
}
}  // namespace

void ClipScene6::Init() {
  LoadCaptions({"scene_6", "scene_6_1", "scene_6_2", "scene_6_3", "scene_6_4", "scene_6_5"});
  mM1.Load("scene_6.anim", false, 23);
  mM2.Load("scene_6.1.anim", false, 0);
  mM3.Load("scene_6.2.anim", false, 0);
  mM4.Load("scene_6.3.anim", false, 6);
  // In each set the first picture starts opaque and the others hidden, ready for the fades in
  // DrawCrossFades.
  mColours1 = Alphas({1.0f, 0.0f});
  mColours2 = Alphas({1.0f, 0.0f, 0.0f});
  mColours3 = Alphas({1.0f, 0.0f, 0.0f});
  CreateOverlay();
}

void ClipScene6::Release() {
  mM1.Release();
  mM2.Release();
  mM3.Release();
  mM4.Release();
  ReleaseOverlay();
}

bool ClipScene6::Update() {
  const float dt = Advance();
  const float t = mTime;
  if (Between(0.0f, 12.0f)) {
    mM1.mVisible = 1;
    if (Between(2.0f, 4.0f)) CaptionIn(0, dt);
    if (Between(6.0f, 7.0f)) CaptionOut(dt);
    if (Between(8.0f, 9.0f)) CaptionIn(1, dt);
    if (t > 11.0f) CaptionOut(dt);
    mM1.Update(dt);
  } else if (Between(12.0f, 22.0f)) {
    mM1.mVisible = 0;
    mM2.mVisible = 1;
    if (t < 13.0f) CaptionIn(2, dt);
    if (Between(16.0f, 17.0f)) CaptionOut(dt);
    if (Between(17.0f, 18.0f)) CaptionIn(3, dt);
    if (t > 21.0f) CaptionOut(dt);
    mM2.Update(dt);
  } else if (Between(22.0f, 28.0f)) {
    mM2.mVisible = 0;
    mM3.mVisible = 1;
    if (t < 24.0f) CaptionIn(4, dt);
    if (Between(26.0f, 28.0f)) CaptionOut(dt);
    mM3.Update(dt);
  } else if (Between(28.0f, 42.0f)) {
    mM3.mVisible = 0;
    mM4.mVisible = 1;
    mM4.Update(dt);
    sRotation += dt;
    // The angle is a fifth of the total running time, applied to the vertices as they stand after
    // the layer's update.
    if (Orvik::AnimatedMesh* sails = mM4.Mesh(5))
      SceneMath::TurnQuad(*sails, SceneMath::Midpoint12(*sails), 0.2f * sRotation);
    if (Between(28.0f, 31.0f)) CaptionIn(kNamedCaption, dt);
    if (Between(40.0f, 41.0f)) CaptionOut(dt);
    if (t > 41.0f) OverlayUp(dt);
  } else {
    // Reached after 42 s, and also when the clock hits a boundary such as 12.0 exactly. M4 is left
    // alone, so it stays under the overlay until the end.
    mM1.mVisible = mM2.mVisible = mM3.mVisible = 0;
  }
  return t <= kEnd;
}

// Draw calls this after painting M1, so new tints show in the next frame, and the fades advance
// only while M1 is visible.
void ClipScene6::DrawCrossFades(float dt) {
  const float t = mTime;
  std::vector<Orvik::Colour>& two = mColours2;
  // The first change is complete about a second after 6.5 s and then holds, thanks to the clamp.
  // After 9.2 s the third picture comes in at double speed: with dt = 0.1 the second drops to 0.9
  // while the third reaches 0.2.
  if (Between(6.5f, 9.2f)) {
    Shift(two[0], -dt);
    Shift(two[1], dt);
  } else if (t > 9.2f) {
    Shift(two[1], -dt);
    Shift(two[2], 2.0f * dt);
  }
  mM1.Tint(11, two[0]);
  mM1.Tint(12, two[1]);
  mM1.Tint(13, two[2]);

  std::vector<Orvik::Colour>& one = mColours1;
  if (t > 5.2f) {
    // The old picture leaves in half a second, the new one takes a full second.
    Shift(one[0], -2.0f * dt);
    Shift(one[1], dt);
  }
  mM1.Tint(14, one[0]);
  mM1.Tint(15, one[1]);

  std::vector<Orvik::Colour>& three = mColours3;
  if (Between(4.6f, 8.0f)) {
    Shift(three[0], -dt);
    Shift(three[1], dt);
  } else if (t > 8.0f) {
    Shift(three[1], -dt);
    Shift(three[2], 2.0f * dt);
  }
  mM1.Tint(17, three[0]);
  mM1.Tint(18, three[1]);
  mM1.Tint(19, three[2]);
  // Mesh 22 shares the first tint and disappears together with mesh 17.
  mM1.Tint(22, three[0]);
}

std::u16string ClipScene6::ComposedCaption() {
  std::u16string text = Orvik::getStringByNameAsUtf16("scene_6_5");
  // Without a GameInfo the two fixed strings are joined with no name between them.
  if (const GameInfo* info = GameInfo::Instance()) text += info->mPlayerName;
  return text + Orvik::getStringByNameAsUtf16("scene_6_6");
}

void ClipScene6::Draw() {
  if (mM1.mVisible) {
    mM1.Draw();
    DrawCrossFades(FrameTime());
  }
  mM2.Draw();
  mM3.Draw();
  mM4.Draw();
  DrawOverlay();
  if (mCaptionIndex == kNamedCaption && mCaptionText) {
    mCaptionText->mText = ComposedCaption();
    DrawCaption();
    // Cleared so that the text does not outlast this draw; a leftover would defeat DrawCaption's
    // test for an empty key.
    mCaptionText->mText.clear();
    return;
  }
  DrawCaption();
}
