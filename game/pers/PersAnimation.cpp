/*
 * Poses a skeleton by blending two neighbouring key frames. The key frames are read from this
 * object and stay unchanged, while time, mirror flag and last index are kept in the state passed
 * in.
 */
#include "game/pers/PersAnimation.h"

#include "engine/render/Bone.h"
#include "engine/render/Skeleton.h"

uint16_t PersAnimation::Apply(PersAnimation& state, Orvik::Vector2* owner, Orvik::Skeleton* skeleton, float dt) const {
  if (mKeyFrames.empty() || !skeleton) return 0;
  state.mPlayTime += dt;
  std::size_t index = 0;
  float start = 0.0f;
  float reached = 0.0f;
  // Finds the last key frame whose summed time has been reached. With times 0, 0.5 and 0.5 and a
  // play time of 0.75, index is 1, start 0.5 and t 0.5, halfway to key frame 2.
  for (std::size_t k = 0; k < mKeyFrames.size(); ++k) {
    reached += mKeyFrames[k]->mTime;
    if (reached > state.mPlayTime) break;
    index = k;
    start = reached;
  }
  const std::size_t next = index + 1 < mKeyFrames.size() ? index + 1 : index;
  float duration = mKeyFrames[next]->mTime;
  // On the last key frame both ends of the blend are the same, so t has no effect, but a time of 0
  // would still divide by zero.
  if (duration == 0.0f) duration = 1.0f;
  const float t = (state.mPlayTime - start) / duration;
  const auto& a = mKeyFrames[index]->mKeys;
  const auto& b = mKeyFrames[next]->mKeys;
  const std::size_t bones = skeleton->GetBoneCount();
  if (a.size() != bones || b.size() != bones) return static_cast<uint16_t>(index);
  const bool mirror = state.mMirror != 0;
  const Orvik::Vector2 origin = owner ? *owner : Orvik::Vector2();
  for (std::size_t i = 0; i < bones; ++i) {
    Orvik::Bone* bone = skeleton->mBones[i];
    const Orvik::BoneKey& from = *a[i];
    const Orvik::BoneKey& to = *b[i];
    float angle = from.mAngle + (to.mAngle - from.mAngle) * t;
    if (mirror) angle = -angle;
    const float px = from.mX + (to.mX - from.mX) * t;
    const float py = from.mY + (to.mY - from.mY) * t;
    bone->mAngle = angle;
    bone->mScale = Orvik::Vector2(from.mScaleX + (to.mScaleX - from.mScaleX) * t,
                                  from.mScaleY + (to.mScaleY - from.mScaleY) * t);
    if (i == 0) {
      // With the owner at x 100 and px 30, the root stands at 70, or at 130 when mirrored.
      bone->mWorldPos = Orvik::Vector2(mirror ? origin.x + px : origin.x - px, origin.y - py);
    } else {
      bone->mLocalPos = Orvik::Vector2(px, py);
    }
    bone->mFlipH = mirror ? static_cast<uint8_t>(from.mFlipH ? 0 : 1) : from.mFlipH;
    bone->mFlipV = from.mFlipV;
    bone->mFrame = from.mFrame;
    bone->mZ = from.mZ;
    bone->Update(false);
  }
  if (index != state.mLastIndex) {
    skeleton->SortDrawList();
    state.mLastIndex = static_cast<uint16_t>(index);
  }
  return static_cast<uint16_t>(index);
}
