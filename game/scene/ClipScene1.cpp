/*
 * Plays three parts on one clock: M1 until 17 s, M2 with the passing rival until 30 s, then M3.
 * Update sets the visibility flags, steps the animations and moves M1's wheels and body parts
 * directly in their vertices. Draw then paints M1 mesh by mesh, so that the smoke and dust can lie
 * between its pieces.
 */
#include "game/scene/ClipScene1.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/particle/BaseParticleSystem.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/render/AnimatedMesh.h"
#include "game/scene/SceneMath.h"

void ClipScene1::Init() {
  LoadCaptions({"scene_1", "scene_1_1", "scene_1_2", "scene_1_2_1"});
  mRival.Load("scene_1.1.vosk.anim", true, 2);
  mM1.Load("scene_1.anim", false, 18);
  mM2.Load("scene_1.1.anim", false, 0);
  mM3.Load("scene_1.2.anim", false, 0);
  CreateOverlay();
  if (Orvik::AnimatedMesh* walk = mRival.Mesh(1)) walk->mLoop = 1;
  mSmoke.Create("smoke.particle", "smoke");
  mRivalSmoke.Create("vosk_smoke.particle", "vosk_smoke");
  mDust.Create("dust.particle", "dust");
  mSmoke.mActive = 1;
  mRivalSmoke.mActive = 1;
  mDust.mActive = 0;
  mRivalOffset = Orvik::Vector2(0.0f, kRivalY);
}

void ClipScene1::Release() {
  mRival.Release();
  mM1.Release();
  mM2.Release();
  mM3.Release();
  ReleaseOverlay();
  mSmoke.Release();
  mRivalSmoke.Release();
  mDust.Release();
}

bool ClipScene1::Update() {
  const float dt = Advance();
  const float t = mTime;
  if (t > 2.5f) mDust.mActive = 1;
  if (mDust.mActive) mDust.Step(dt);
  if (mRivalSmoke.mActive) mRivalSmoke.Step(dt);

  if (Between(0.0f, 17.0f)) {
    mM1.mVisible = 1;
    mSmoke.mActive = 1;
    if (Between(8.0f, 16.0f)) CaptionIn(0, dt);
    if (t > 16.0f) CaptionOut(dt);
    mM1.Update(dt);

    // Two moving spells with a halt between them. At dt = 0.02 they are t < 3 and 4.98 to 8.98;
    // outside them the wheel angle stops growing.
    const bool bobbing = t < 3.0f || (5.0f - dt <= t && t <= 9.0f - dt);
    Orvik::ParticleSystem* smoke = mSmoke.mSystem.get();
    if (bobbing) {
      sRotation += dt;
      if (smoke) smoke->SetLoop(true);
    } else if (smoke) {
      smoke->SetLoop(false);
    }

    Orvik::AnimatedMesh* front = mM1.Mesh(7);
    Orvik::AnimatedMesh* back = mM1.Mesh(8);
    if (front) {
      const Orvik::Vector2 c = SceneMath::Midpoint12(*front);
      // The smoke follows the front wheel. A centre of (500, 400) puts the system at (380, 380),
      // its part 1 at (420, 410) and part 2 at (820, 410). The loop is bounded by both the
      // system's part count and the offset table.
      mSmokePosition = Orvik::Vector2(c.x - 120.0f, c.y - 20.0f);
      if (smoke) {
        smoke->SetPosition(mSmokePosition);
        const Orvik::Vector2 offsets[] = {{40.0f, 30.0f}, {440.0f, 30.0f}};
        for (unsigned k = 1; k < smoke->GetCount() && k <= std::size(offsets); ++k)
          smoke->GetBaseParticleSystem(k)->SetPosition(mSmokePosition + offsets[k - 1]);
      }
    }
    mSmoke.Step(dt);
    // The wheels turn before they are lifted, each about the centre its vertices have at this
    // moment.
    if (front) SceneMath::TurnQuad(*front, SceneMath::Midpoint12(*front), 4.0f * sRotation);
    if (back) SceneMath::TurnQuad(*back, SceneMath::Midpoint12(*back), 4.0f * sRotation);

    if (bobbing) {
      SceneMath::LiftQuad(mM1.Mesh(6), -4.0f * std::sin(8.0f * t));
      SceneMath::LiftQuad(mM1.Mesh(9), std::sin(13.0f * t));
      SceneMath::LiftQuad(mM1.Mesh(10), std::sin(12.0f * t + 0.02f));
      SceneMath::LiftQuad(front, 6.0f * std::sin(10.0f * t));
      SceneMath::LiftQuad(back, -2.0f * std::sin(8.0f * t));
    }
    // Overrides the loop switched on above: the bobbing goes on to about 9 s, but the smoke stops
    // looping after 7.2 s.
    if (t > 7.2f && smoke)
      smoke->SetLoop(false);
    return true;
  }

  mM1.mVisible = 0;
  mSmoke.mActive = 0;
  if (Between(17.0f, 30.0f)) {
    if (Between(17.0f, 29.0f)) CaptionIn(1, dt);
    if (t > 29.0f) CaptionOut(dt);
    mM2.mVisible = 1;
    mRival.mVisible = 1;
    mM2.Update(dt);
    // At 30 units a second the 290 units take about 9.7 s, so the van stops near t = 26.7.
    // Clamping lands exactly on kRivalStop, which makes the comparison below reliable and freezes
    // the van's animation there.
    mRivalOffset.x = std::max(mRivalOffset.x - 30.0f * dt, kRivalStop);
    if (mRivalOffset.x != kRivalStop) mRival.Update(dt);
    return true;
  }

  mM2.mVisible = 0;
  mRival.mVisible = 0;
  if (Between(30.0f, 45.0f)) {
    if (Between(30.0f, 33.0f)) CaptionIn(2, dt);
    if (Between(37.0f, 38.0f)) {
      CaptionOut(dt);
      OverlayUp(dt);
    }
    // This caption appears over the overlay darkened during the previous second.
    if (Between(38.0f, 40.0f)) CaptionIn(3, dt);
    if (t > 43.0f) CaptionOut(dt);
    mM3.mVisible = 1;
    // The scene ends when M3's animation reports false, not at a fixed time; a layer that failed
    // to load reports false too.
    if (!mM3.Update(dt)) return false;
  }
  return true;
}

void ClipScene1::DrawM1Meshes(int first, int last, bool skipSign) {
  for (int i = first; i <= last; ++i) {
    if (skipSign && i == 5) continue;
    if (Orvik::AnimatedMesh* mesh = mM1.Mesh(i)) mesh->Draw(0, 0, mesh->mNumsCellX, mesh->mNumsCellY);
  }
}

void ClipScene1::Draw() {
  const float dt = FrameTime();
  // The first pass draws M1 whatever its flag says.
  for (int i = 0; i <= 17; ++i) {
    // Tinted just before mesh 5 is drawn, so the new alpha shows in this same frame.
    if (i == 5) {
      if (mTime > 4.0f) sSignTint.a = std::min(sSignTint.a + dt, 1.0f);
      mM1.Tint(5, sSignTint);
    }
    DrawM1Meshes(i, i, false);
  }
  if (mRivalSmoke.mActive) mRivalSmoke.Draw();
  const bool early = mM1.mVisible && mTime < 11.0f;
  // Repaints M1 over the rival's smoke. The sign is skipped because blending it twice would make
  // its fade look denser.
  if (early) DrawM1Meshes(3, 17, true);
  if (mSmoke.mActive) mSmoke.Draw();
  mDust.Draw();
  if (early) {
    // These meshes are painted once more to stand in front of the smoke and dust.
    DrawM1Meshes(3, 4, false);
    DrawM1Meshes(11, 17, false);
  }
  mM2.Draw();
  mRival.Draw(static_cast<int>(mRivalOffset.x), static_cast<int>(kRivalY));
  mM3.Draw();
  DrawOverlay();
  DrawCaption();
}
