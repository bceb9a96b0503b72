#include "game/pers/PersAnimatedManager.h"

#include <algorithm>
#include <cstring>

#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
#include "engine/render/Bone.h"
#include "engine/render/Skeleton.h"
#include "game/pers/PersAnimation.h"
#include "game/pers/PersAnimationManager.h"

PersAnimatedManager::PersAnimatedManager(int32_t setId, const std::string& file, Orvik::Vector2* owner)
    : mOwner(owner), mState(std::make_unique<PersAnimation>()), mSetId(setId) {
  if (PersAnimationManager* sets = PersAnimationManager::Instance()) mSkeleton = sets->Load(setId, file);
}

PersAnimatedManager::~PersAnimatedManager() {
  if (PersAnimationManager* sets = PersAnimationManager::Instance()) sets->ReleaseSkeleton(mSetId, mSkeleton);
  mSkeleton = nullptr;
}

bool PersAnimatedManager::SetAnimation(const std::string& name) {
  PersAnimationManager* sets = PersAnimationManager::Instance();
  PersAnimation* found = nullptr;
  if (!sets || !sets->Get(mSetId, name, found)) {
    mCurrent = nullptr;
    return false;
  }
  if (found == mCurrent) return false;
  mCurrent = found;
  mState->mPlayTime = 0.0f;
  mState->mMirror = mMirror;
  mCurrent->Apply(*mState, mOwner, mSkeleton, 0.0f);
  return true;
}

std::string PersAnimatedManager::GetCurrentName() const { return mCurrent ? mCurrent->mName : std::string(); }

bool PersAnimatedManager::Update(float dt, uint8_t direction) {
  if (!mCurrent) return false;
  const uint16_t index = mCurrent->Apply(*mState, mOwner, mSkeleton, dt);
  if (mCurrent->mKeyFrames.empty() || index != mCurrent->mKeyFrames.size() - 1) return false;
  if (mOwner && mSkeleton && mSkeleton->mRoot) {
    if (direction <= 1) {
      mOwner->x = mSkeleton->mRoot->mWorldPos.x;
    } else {
      mOwner->y = mSkeleton->mRoot->mWorldPos.y;
    }
  }
  mState->mPlayTime = 0.0f;
  return true;
}

int32_t PersAnimatedManager::FindBone(const std::string& name) const {
  int32_t found = -1;
  if (!mSkeleton) return found;
  for (std::size_t i = 0; i < mSkeleton->mBones.size(); ++i)
    if (mSkeleton->mBones[i]->mName == name) found = static_cast<int32_t>(i);
  return found;
}

void PersAnimatedManager::DrawBones() {
  if (!mSkeleton) return;
  for (std::size_t i = 0; i < mSkeleton->mDrawList.size(); ++i) mSkeleton->mDrawList[i]->Draw();
}

void PersAnimatedManager::Save(Orvik::BinaryWriter& file) {
  char name[kNameBytes] = {};
  const std::string current = GetCurrentName();
  std::memcpy(name, current.data(), std::min(current.size(), kNameBytes - 1));
  file.WriteBytes(name, kNameBytes);
  file.WriteF32(mOwner ? mOwner->x : 0.0f);
  file.WriteF32(mOwner ? mOwner->y : 0.0f);
  file.WriteF32(mState->mPlayTime);
}

bool PersAnimatedManager::ReadName(Orvik::BinaryReader& file, std::string& name) {
  char bytes[kNameBytes] = {};
  if (!file.ReadBytes(bytes, kNameBytes)) return false;
  const char* end = std::find(bytes, bytes + kNameBytes, '\0');
  if (end == bytes + kNameBytes) return false;
  name.assign(static_cast<const char*>(bytes), end);
  return true;
}

void PersAnimatedManager::Load(Orvik::BinaryReader& file) {
  std::string name;
  const bool named = ReadName(file, name);
  const float x = file.ReadF32();
  const float y = file.ReadF32();
  file.ReadF32();  // the animation starts again from its beginning
  if (!file.Check(named) || !file.Ok()) return;
  if (mOwner) *mOwner = Orvik::Vector2(x, y);
  mCurrent = nullptr;
  if (!name.empty()) SetAnimation(name);
}
