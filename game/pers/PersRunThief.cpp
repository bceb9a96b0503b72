/*
 * Takes a thief from his bush to a cage. PersThiefManager activates him and plays "firstrun"; from
 * then on EndAnimation picks the next step whenever an animation ends, until ChooseTarget starts a
 * walk, and EndPathAnimation then decides between stealing and moving on. Clicks run through
 * OnClick to Catch, which fills the cage that Update drains. The hidden flag links these paths: it
 * blocks clicks until a walk has begun, and SetActive sets it again. The record code at the end
 * saves the flag, the side being robbed and the cage's fill.
 */
#include "game/pers/PersRunThief.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/log/LogManager.h"
#include "engine/render/Skeleton.h"
#include "engine/sound/SoundManager.h"
#include "engine/util/Random.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityManager.h"
#include "game/game/GameParticleManager.h"
#include "game/game/Level.h"
#include "game/game/LevelCodes.h"
#include "game/pers/PersManager.h"
#include "game/pers/PersThiefManager.h"
#include "game/pers/ThiefBagList.h"
#include "game/records/AchievementSystem.h"

namespace {

constexpr uint32_t kCaughtEffect = 1;  // "DeleteThiefPS"
constexpr uint32_t kBushEffect = 2;    // "BushThief"
constexpr uint32_t kCatchAchievement = 2;
// The cage's corner from the root bone.
const Orvik::Vector2 kCageOffset{50.0f, 70.0f};

bool IsStealing(std::string_view name) { return name == "stealing" || name == "stealing1"; }

void AddEffect(uint32_t type, const Orvik::Vector2& at) {
  if (GameParticleManager* effects = GameParticleManager::Instance()) effects->AddParticleToDQ(type, at);
}

}  // namespace

PersRunThief::PersRunThief() : PersRun(TE_THIEF), mCage(std::make_unique<ThiefCage>()) { mKind = TE_THIEF; }

PersRunThief::~PersRunThief() = default;

PersThiefManager* PersRunThief::Manager() {
  PersManager* characters = PersManager::Instance();
  return characters ? characters->mThiefManager.get() : nullptr;
}

bool PersRunThief::HitTest(const Orvik::Vector2& point) { return mHidden == 0 && PersRun::HitTest(point); }

bool PersRunThief::OnClick() {
  // The hidden test comes first, so the base click does not run at all for a hidden thief.
  if (mHidden != 0 || !PersRun::OnClick()) return false;
  Orvik::SoundManager::PlayOnce("Cage");
  Catch();
  return true;
}

void PersRunThief::Load() {
  mAnimatedList.push_back(new PersAnimatedManager(kSetId, "thieflist.lua", &mPos));
  PersRun::Load();
  SetAnimation("stand", kKeepDirection);
  mCage->Load();
}

void PersRunThief::Start() { mCage->Reset(); }

// A thief who has just been activated is still hidden; only a successful GoTo in ChooseTarget
// clears the flag. FitsRecord relies on this, refusing a record of an inactive thief that is not
// hidden.
void PersRunThief::SetActive(bool active) {
  PersRun::SetActive(active);
  mCage->Reset();
  mHidden = 1;
}

void PersRunThief::Catch() {
  // Goods are taken only when a stealing animation ends, so changing to "stand" here cancels the
  // theft. When "stand" ends with no path left, EndAnimation sends him to another place.
  if (IsStealing(CurrentAnimation())) SetAnimation("stand", kKeepDirection);
  // Everything below runs only for the click that fills the cage.
  if (!mCage->Fill(kClickFill)) return;
  SetActive(false);
  Orvik::LogManager::LogAlways("AddCellTimeFrame");
  Level* level = Level::Instance();
  // With no level, or no object of that name and type, there is no bag, but the catch still goes
  // through.
  if (auto* bags = level ? dynamic_cast<ThiefBagList*>(level->Find("ThiefBagList")) : nullptr) bags->AddBag(mPos);
  AddEffect(kCaughtEffect, RootPosition() - Orvik::Vector2(0.0f, 40.0f));
  Orvik::SoundManager::PlayOnce("catch_thief");
  if (AchievementSystem* achievements = AchievementSystem::Instance())
    achievements->AddProgress(kCatchAchievement, 1);
}

// Draws a random place and starts the walk. When there is no place or no way to it, he plays
// "stand", and its end in EndAnimation calls this again, so the search repeats instead of
// stalling.
void PersRunThief::ChooseTarget() {
  PersThiefManager* manager = Manager();
  if (!manager) return;
  if (manager->mTargetPool.empty()) manager->mTargetPool = manager->mTargets;
  if (manager->mTargetPool.empty()) {
    SetAnimation("stand", kKeepDirection);
    return;
  }
  // The pool was checked for being empty just above, so the remainder is never taken by zero.
  const auto index = static_cast<std::size_t>(Orvik::Rand()) % manager->mTargetPool.size();
  const PersThiefManager::ThiefPath place = manager->mTargetPool[index];
  mSide = place.side;
  TargetCell cell{-1, -1, place.entity};
  // The mode carries the side: 50 for a whole object, 51 and 52 for the shop's two shelves. A
  // place without an entity keeps the cell at -1, -1.
  if (place.entity) place.entity->GetTargetCell(&cell, static_cast<uint8_t>(kTargetMode + place.side));
  if (GoTo(cell, 0)) {
    mHidden = 0;
  } else {
    SetAnimation("stand", kKeepDirection);
  }
}

// At the end of a walk he steals only if no other thief stands or steals on this cell and the
// target still has something for his side. In every other case, a missing manager or target
// included, he moves on.
void PersRunThief::EndPathAnimation(int32_t column, int32_t row) {
  PersThiefManager* manager = Manager();
  Entity* target = mTarget.entity;
  if (manager && manager->CanSteal(*this) && target && !target->NothingToSteal(mSide, column, row)) {
    SetAnimation(target->mTypeCode == TE_GARDEN ? "stealing1" : "stealing", kKeepDirection);
    return;
  }
  ChooseTarget();
}

// The way out of the bush is firstrun, bush or bush1, tremble, standshort, then the first
// ChooseTarget. A name not listed here changes nothing.
bool PersRunThief::EndAnimation() {
  // Kept by value: the steps below start other animations.
  const std::string ended(CurrentAnimation());
  if (ended == "firstrun") {
    SetAnimation(Orvik::Rand() % 2 == 0 ? "bush1" : "bush", kKeepDirection);
  } else if (ended == "bush" || ended == "bush1") {
    SetAnimation("tremble", kKeepDirection);
    Orvik::SoundManager::PlayOnce("rustle_thief");
  } else if (ended == "tremble") {
    SetAnimation("standshort", kKeepDirection);
    AddEffect(kBushEffect, RootPosition() - Orvik::Vector2(20.0f, 40.0f));
  } else if (ended == "standshort") {
    ChooseTarget();
  } else if (ended == "stand") {
    // While a path remains, the end of "stand" must not replace the walk with a new one.
    if (mPath.empty()) ChooseTarget();
  } else if (IsStealing(ended)) {
    int32_t column = 0;
    int32_t row = 0;
    GetIJ(column, row);
    // The theft takes effect here, at the end of the animation, with the cell he stands on and the
    // side chosen in ChooseTarget.
    if (mTarget.entity) mTarget.entity->Steal(mSide, column, row);
    ChooseTarget();
  }
  return true;
}

bool PersRunThief::Update(float dt) {
  mCage->Drain(dt);
  PersRun::Update(dt);
  return true;
}

void PersRunThief::Draw() {
  if (!mCurAnimated || !mCurAnimated->mSkeleton) return;
  // A root bone at (400, 300) puts the cage's corner at (350, 230). Back and front share this
  // corner, and he is drawn between them.
  const Orvik::Vector2 corner = RootPosition() - kCageOffset;
  mCage->DrawBack(corner);
  PersRun::Draw();
  mCage->DrawFront(corner);
}

// ---- record ----

template <class Stream>
void PersRunThief::Record::ReadWrite(Stream& s) {
  mRun.ReadWrite(s);
  // A character without an animation set has nothing after the base part, so these three fields
  // are neither written nor read for it.
  if (!mRun.mBase.mPresent) return;
  s.Io(mHidden);
  s.Io(mSide);
  s.Io(mFill);
}

template void PersRunThief::Record::ReadWrite(Orvik::BinaryReader&);
template void PersRunThief::Record::ReadWrite(Orvik::BinaryWriter&);

void PersRunThief::Save(Orvik::BinaryWriter& file) { SaveRecord(*this, file); }

void PersRunThief::Load(Orvik::BinaryReader& file) {
  Record record;
  record.mRun.mBase.mPresent = mCurAnimated != nullptr;
  LoadRecord(*this, file, record);
}

PersRunThief::Record PersRunThief::MakeRecord() const {
  return Record{PersRun::MakeRecord(), mHidden, mSide, mCage->mFill};
}

bool PersRunThief::FitsRecord(const Record& r) const {
  if (!r.mRun.mBase.mPresent) return true;
  if (!PersRun::FitsRecord(r.mRun) || r.mRun.mBase.mType != TE_THIEF) return false;
  // The flag is 0 or 1, and an inactive thief must be hidden, as SetActive leaves him.
  if (r.mHidden > 1 || (r.mRun.mBase.mIsActive == 0 && r.mHidden != 1)) return false;
  if (!std::isfinite(r.mFill) || r.mFill < 0.0f || r.mFill > static_cast<float>(mCage->Capacity())) return false;
  const PersThiefManager* manager = Manager();
  const Entity* target = nullptr;
  // An id of -1 means no target, which is valid and leaves the pointer null for the side test
  // below.
  if (r.mRun.mBase.mTargetId != -1) {
    // A place to rob: one of the manager's targets.
    if (!manager) return false;
    const auto found = std::find_if(manager->mTargets.begin(), manager->mTargets.end(),
                                    [&](const PersThiefManager::ThiefPath& p) {
                                      return p.entity && p.entity->mId == r.mRun.mBase.mTargetId;
                                    });
    if (found == manager->mTargets.end()) return false;
    target = found->entity;
  }
  if (r.mSide > 2) return false;
  // Sides 1 and 2 exist only for a shop, as AddTarget enters them. Side 2 with a garden is
  // refused, and so is side 1 with no target.
  return r.mSide == 0 || (target && target->mTypeCode == TE_SHOP);
}

void PersRunThief::ApplyRecord(const Record& r) {
  if (!r.mRun.mBase.mPresent) return;
  PersRun::ApplyRecord(r.mRun);
  // Set after the base has been restored, so the saved values are the ones that stand.
  mHidden = r.mHidden;
  mSide = r.mSide;
  mCage->mFill = r.mFill;
}
