/*
 * Plays one animation set on a skeleton borrowed from PersAnimationManager. SetAnimation picks an
 * animation by name and poses its start; Update then advances the play time and has the animation
 * pose the bones from the owner's position. The key frames belong to the set, while play time and
 * mirror flag live in this player's mState, so players of one set can be at different moments. For
 * a save, FitsRecord has to pass before ApplyRecord moves the owner.
 */
#include "game/pers/PersAnimatedManager.h"

#include <algorithm>
#include <cmath>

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
  // Returned under the set id it was lent for, because the pool hands it on to players of that
  // set.
  if (PersAnimationManager* sets = PersAnimationManager::Instance()) sets->ReleaseSkeleton(mSetId, mSkeleton);
  mSkeleton = nullptr;
}

bool PersAnimatedManager::SetAnimation(std::string_view name) {
  PersAnimationManager* sets = PersAnimationManager::Instance();
  PersAnimation* found = nullptr;
  if (!sets || !sets->Get(mSetId, name, found)) {
    mCurrent = nullptr;
    return false;
  }
  // A caller may ask for the same animation every frame; restarting it here would hold it at its
  // first moment.
  if (found == mCurrent) return false;
  mCurrent = found;
  mState->mPlayTime = 0.0f;
  mState->mMirror = mMirror;
  // A step of 0 poses the skeleton at once, so a draw before the next Update does not show the
  // previous animation.
  mCurrent->Apply(*mState, mOwner, mSkeleton, 0.0f);
  return true;
}

std::string PersAnimatedManager::GetCurrentName() const { return mCurrent ? mCurrent->mName : std::string(); }

std::string_view PersAnimatedManager::CurrentName() const {
  return mCurrent ? std::string_view(mCurrent->mName) : std::string_view();
}

bool PersAnimatedManager::Update(float dt, uint8_t direction) {
  if (!mCurrent) return false;
  const uint16_t index = mCurrent->Apply(*mState, mOwner, mSkeleton, dt);
  // Reaching the last key frame ends the cycle: of 4 key frames, index 3 does. A single key frame
  // ends one on each update.
  if (mCurrent->mKeyFrames.empty() || index != mCurrent->mKeyFrames.size() - 1) return false;
  // The root was posed relative to the owner, so the owner takes over the distance walked before
  // the time returns to 0; otherwise the next cycle would start back where this one began.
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
  // At most 49 characters are copied into the zeroed field, which leaves the end mark that Named
  // looks for.
  std::copy_n(current.begin(), std::min(current.size(), kNameBytes - 1), record.mName.begin());
  record.mX = mOwner ? mOwner->x : 0.0f;
  record.mY = mOwner ? mOwner->y : 0.0f;
  record.mTime = mState->mPlayTime;
  return record;
}

namespace {
// A character stands on the screen or walks in from just beside it.
constexpr float kScreenWidth = 1024.0f;
constexpr float kScreenHeight = 768.0f;
constexpr float kScreenMargin = 128.0f;

// Accepts x from -128 to 1152 and y from -128 to 896, edges included. NaN fails the comparisons
// and is refused.
bool OnWidenedScreen(float x, float y) {
  return x >= -kScreenMargin && x <= kScreenWidth + kScreenMargin && y >= -kScreenMargin &&
         y <= kScreenHeight + kScreenMargin;
}
}  // namespace

bool PersAnimatedManager::FitsRecord(const Record& record) const {
  if (!record.Named() || !OnWidenedScreen(record.mX, record.mY)) return false;
  if (!std::isfinite(record.mTime) || record.mTime < 0.0f) return false;
  const std::string name = record.Name();
  if (name.empty()) return true;
  // FindSet is used because Get would report an unknown name as an error.
  const PersAnimationManager* sets = PersAnimationManager::Instance();
  const PersAnimationManager::PersAnimationSet* set = sets ? sets->FindSet(mSetId) : nullptr;
  return set && set->mAnimations.count(name) != 0;
}

void PersAnimatedManager::ApplyRecord(const Record& record) {
  // The position goes first, since SetAnimation hangs the root from it.
  if (mOwner) *mOwner = Orvik::Vector2(record.mX, record.mY);
  // The animation starts again from its beginning.
  mCurrent = nullptr;
  const std::string name = record.Name();
  if (!name.empty()) SetAnimation(name);
}
