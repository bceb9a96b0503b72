#include "game/pers/PersAnimatedManager.h"

#include <algorithm>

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

// ---- record ----

template <class Stream>
void PersAnimatedManager::Record::ReadWrite(Stream& s) {
  for (uint8_t& byte : mName) s.Io(byte);
  s.Io(mX);
  s.Io(mY);
  s.Io(mTime);
}

template void PersAnimatedManager::Record::ReadWrite(Orvik::BinaryReader&);
template void PersAnimatedManager::Record::ReadWrite(Orvik::BinaryWriter&);

bool PersAnimatedManager::Record::Named() const { return std::find(mName.begin(), mName.end(), 0) != mName.end(); }

std::string PersAnimatedManager::Record::Name() const {
  return std::string(mName.begin(), std::find(mName.begin(), mName.end(), 0));
}

void PersAnimatedManager::Save(Orvik::BinaryWriter& file) { SaveRecord(*this, file); }

void PersAnimatedManager::Load(Orvik::BinaryReader& file) { LoadRecord(*this, file); }

PersAnimatedManager::Record PersAnimatedManager::MakeRecord() const {
  Record record;
  const std::string current = GetCurrentName();
  std::copy_n(current.begin(), std::min(current.size(), kNameBytes - 1), record.mName.begin());
  record.mX = mOwner ? mOwner->x : 0.0f;
  record.mY = mOwner ? mOwner->y : 0.0f;
  record.mTime = mState->mPlayTime;
  return record;
}

bool PersAnimatedManager::FitsRecord(const Record& record) const { return record.Named(); }

void PersAnimatedManager::ApplyRecord(const Record& record) {
  if (mOwner) *mOwner = Orvik::Vector2(record.mX, record.mY);
  // The animation starts again from its beginning.
  mCurrent = nullptr;
  const std::string name = record.Name();
  if (!name.empty()) SetAnimation(name);
}
