/*
 * Places a bone relative to its parent and draws its sprite there. Update has to run before Draw,
 * which uses the stored world position.
 */
#include "engine/render/Bone.h"

#include <cmath>

#include "engine/render/AnimatedSprite.h"
#include "engine/render/SpriteManager.h"
#include "engine/util/NumberFit.h"

namespace Orvik {

Bone::~Bone() {
  // Without the sprite manager its end has already taken the sprite.
  if (mSprite && SpriteManager::Instance()) SpriteManager::Instance()->DeleteSprite(mSprite);
}

void Bone::Update(bool recursive) {
  if (mParent) {
    float lx = mScale.x * mLocalPos.x;
    float ly = mScale.y * mLocalPos.y;
    if (mFlipH) lx = -lx;
    if (mFlipV) ly = -ly;
    const float c = std::cos(mAngle);
    const float s = std::sin(mAngle);
    // With a scale of 1 and an angle of a quarter turn, a local offset of (10, 0) becomes (0, 10).
    // The parent's angle and scale play no part.
    mWorldPos = mParent->mWorldPos + Vector2(lx * c - ly * s, lx * s + ly * c);
  }
  if (!recursive) return;
  // Children come last because they read the world position just computed.
  for (auto& [name, child] : mChildren) child->Update(true);
}

void Bone::Draw() {
  if (!mSprite) return;
  mSprite->mMirrorV = mFlipV;
  mSprite->mMirrorH = mFlipH;
  // Setting the same rectangle again applies the mirror flags just changed to the texture
  // coordinates.
  mSprite->SetSrcRect(mSprite->mSrcRect);

  float ox = mRotCentre.x * mScale.x;
  float oy = mRotCentre.y * mScale.y;
  if (mFlipH) ox = -ox;
  if (mFlipV) oy = -oy;
  if (!mSprite->mFrames.empty()) {
    const uint16_t frame = ClampToInteger<uint16_t>(mFrame, 0, 0xFFFF);
    mSprite->DrawFrameTransformed(frame, mWorldPos.x, mWorldPos.y, mScale.x, mScale.y, mAngle, ox, oy);
  } else {
    mSprite->DrawTransformed(mWorldPos.x, mWorldPos.y, mScale.x, mScale.y, mAngle, ox, oy);
  }
}

}  // namespace Orvik
