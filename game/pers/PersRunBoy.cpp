/*
 * Takes a building's worker through his round: he carries its product to the storehouse, may pick
 * up the input for the next order there, and brings that input into the building to start the
 * work. WalkToStorehouse and GoTo begin the walks, EndPathAnimation acts on arrival, and
 * EndAnimation acts when an animation marked by mUseEndAnimation is over. What he holds in
 * mCarriedGood decides the next step. mBusy has to be set during a walk that should lead to
 * something, or the arrival merely makes him stand.
 */
#include "game/pers/PersRunBoy.h"

#include <algorithm>
#include <cmath>

#include "engine/log/LogManager.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/render/Skeleton.h"
#include "engine/sound/SoundManager.h"
#include "engine/util/Random.h"
#include "game/entity/EntityBuilding.h"
#include "game/entity/EntityStorehouse.h"
#include "game/entity/StoreCellManager.h"
#include "game/game/FrameSequences.h"
#include "game/game/Level.h"
#include "game/pers/CorrectionDataTable.h"
#include "game/pers/PersAnimation.h"
#include "game/records/TableCost.h"
#include "game/records/TypeEntity.h"

namespace {

// One building kind with its worker's animation list and the good the building takes in. The list
// is null where the kind has none.
struct BoyKind {
  uint8_t kind;
  const char* list;
  uint8_t input;
};

constexpr BoyKind kBoyKinds[] = {
    {TE_MILL, "boy_miller_list.lua", 88},  {TE_JUICER, "boy_juicer_list.lua", 84},
    {TE_TOMATOB, "boy_tomat_list.lua", 85}, {TE_BAKERY, "boy_baker_list.lua", 110},
    {TE_OILB, "boy_sunflower_list.lua", 87}, {TE_PACKING, "boy_packer_list.lua", 86},
};
// The inputs of the buildings whose workers are fairies.
constexpr BoyKind kOtherInputs[] = {{TE_ROASTER, nullptr, 114}, {TE_CONFECTIONERY, nullptr, 110},
                                    {TE_SANDWICHB, nullptr, 115}, {TE_DOUGHB, nullptr, 98},
                                    {TE_FRIEDPOTATOES, nullptr, 101}};

// The burst under the feet.
constexpr float kMagicBelow = 30.0f;
// The production's start: all the work to do, its cycle from 0 at rate 1,
// the door closing.
constexpr float kFullWork = 100.0f;

}  // namespace

const char* PersRunBoy::ListFile(uint8_t kind) {
  for (const BoyKind& entry : kBoyKinds)
    if (entry.kind == kind) return entry.list;
  return nullptr;
}

uint8_t PersRunBoy::InputGood(uint8_t kind) {
  for (const BoyKind& entry : kBoyKinds)
    if (entry.kind == kind) return entry.input;
  for (const BoyKind& entry : kOtherInputs)
    if (entry.kind == kind) return entry.input;
  // 0 means no input; ArriveAtStorehouse tests for it before looking in the cells.
  return 0;
}

PersRunBoy::PersRunBoy(uint8_t kind) : PersRun(TE_WORKER_BOY) {
  // The type is the same for all worker boys; the kind is that of the building and selects the
  // list, the input and the product.
  mKind = kind;
  mSpeed = kSpeeds[0];
  mName.reserve(32);
  const TableCost* costs = TableCost::Instance();
  if (!costs || !costs->GetCost(TE_WORKER_BOY, mCost)) Orvik::LogManager::LogAlways("Don't find cost");
}

PersRunBoy::~PersRunBoy() {
  mMagicPS.reset();
}

EntityBuilding* PersRunBoy::Home() const { return dynamic_cast<EntityBuilding*>(mHome); }

EntityStorehouse* PersRunBoy::Storehouse() {
  Level* level = Level::Instance();
  return level ? level->GetStorehouse() : nullptr;
}

// Levels above 2 use the last speed instead of reading past it.
float PersRunBoy::LevelSpeed() const { return kSpeeds[std::min<uint16_t>(mUpgrade, 2)]; }

// ---- loading and hiring ----

void PersRunBoy::Load() {
  mMagicPS = MakeOwnEffect("char_magic.particle", "char_magic");
  // The order counts: Appear switches to index 1, the building's own set, and FitsRecord accepts
  // only 0 or 1.
  mAnimatedList.push_back(new PersAnimatedManager(kNormalSet, kNormalList, &mPos));
  const char* own = ListFile(mKind);
  if (own) mAnimatedList.push_back(new PersAnimatedManager(mKind, own, &mPos));
  PersRun::Load();
  mCorrection->Load(own ? own : kNormalList, "ObjList");
  SetAnimation("stand", kKeepDirection);
}

void PersRunBoy::SetActive(bool active) {
  PersRun::SetActive(active);
  if (!active) return;
  mSpeed = kSpeeds[0];
  mNoTimer = 0.0f;
}

bool PersRunBoy::Upgrade() {
  if (!PersRun::Upgrade()) return false;
  // Level 0 and levels past 2 leave the speed as it was.
  if (mUpgrade == 1 || mUpgrade == 2) mSpeed = kSpeeds[mUpgrade];
  return true;
}

std::string_view PersRunBoy::GetAnimationName(std::string_view base) {
  mName.assign(base);
  // Empty hands keep "stand", a good makes it "stand1", and flour in the miller's hands "stand2".
  // The result is a view of mName, so the next call overwrites it.
  if (mCarriedGood != 0) mName.push_back(mKind == TE_MILL && mCarriedGood == kFlour ? '2' : '1');
  return mName;
}

// ---- walks ----

bool PersRunBoy::GoTo(const TargetCell& target, int32_t mode) {
  // True is returned with an empty way. He then waits on the door cell until EndAnimation finds
  // him there and calls Appear.
  if (mNewlyActive) {
    int32_t column = 0;
    int32_t row = 0;
    GetIJ(column, row);
    if (column == target.i && row == target.j) {
      // Hired where he is sent: nothing to walk, and no reason to think of
      // a way that cannot be found.
      mTarget = target;
      mPath.clear();
      return true;
    }
  }
  return PersRun::GoTo(target, mode);
}

bool PersRunBoy::OnDoorCell() const {
  TargetCell door;
  if (!mHome || !mHome->GetTargetCell(&door, 0)) return false;
  int32_t column = 0;
  int32_t row = 0;
  GetIJ(column, row);
  return column == door.i && row == door.j;
}

void PersRunBoy::FaceDoor() {
  // A door side beyond kRight leaves him facing as he was.
  if (mHome && mHome->mDoorSide <= kRight) SetDirection(mHome->mDoorSide);
}

void PersRunBoy::SetDoorFlag(uint8_t on) {
  // While this is set, Draw paints the front of the house over him.
  if (mHome) mHome->mWorkerInside = on;
}

void PersRunBoy::WalkToStorehouse() {
  EntityStorehouse* storehouse = Storehouse();
  TargetCell cell;
  if (!storehouse || !storehouse->GetTargetCell(&cell, 0)) {
    SetAnimation("stand", kKeepDirection);
    mBusy = 0;
    return;
  }
  int32_t column = 0;
  int32_t row = 0;
  GetIJ(column, row);
  // PersRun::GoTo returns false for the cell he is on, so EndPathAnimation would not be called and
  // the good would stay in his hands.
  if (column == cell.i && row == cell.j) {
    // Already there: no walk would start, so he arrives now.
    mTarget = cell;
    mPath.clear();
    mBusy = 1;
    ArriveAtStorehouse(*storehouse);
    return;
  }
  // Needed for the arrival: EndPathAnimation does nothing but stand him when mBusy is 0.
  mBusy = PersRun::GoTo(cell, 0) ? 1 : 0;
}

void PersRunBoy::EndPathAnimation(int32_t, int32_t) {
  Entity* target = mTarget.entity;
  // Also the end of a step aside, whose target has no entity.
  if (!target || !mBusy) {
    SetAnimation("stand", kKeepDirection);
    return;
  }
  if (target == mHome && target->mTypeCode == mKind) {
    // Standing now would cut short the appearance, whose end EndAnimation still has to handle.
    if (CurrentAnimation() == "magic") return;
    if (mCarriedGood != 0 && mCarriedGood == InputGood(mKind)) {
      FaceDoor();
      SetAnimation("in_house", kKeepDirection);
      mBusy = 1;
      SetDoorFlag(1);
      mUseEndAnimation = 1;
      return;
    }
    SetAnimation("stand", kKeepDirection);
    // Nothing to take in: free for his building again (one not yet seen
    // stays busy until he shows up).
    if (!mNewlyActive) mBusy = 0;
    return;
  }
  // Judged by the target and not by the cell, because a walk from the right ends one cell short of
  // the storehouse.
  if (target->mTypeCode == TE_STOREHOUSE) {
    if (EntityStorehouse* storehouse = dynamic_cast<EntityStorehouse*>(target)) {
      ArriveAtStorehouse(*storehouse);
      return;
    }
    SetAnimation("stand", kKeepDirection);
    mBusy = 0;
  }
}

void PersRunBoy::ArriveAtStorehouse(EntityStorehouse& storehouse) {
  StoreCellManager& cells = storehouse.mCells;
  if (mCarriedGood != 0) {
    // If there is no room he keeps the good and shows the full dream. His hands are then not
    // empty, so the pick-up below is skipped too.
    if (cells.AddItem(mCarriedGood)) {
      Orvik::SoundManager::PlayOnce("adding_goods_to_storehouse");
      mCarriedGood = 0;
      SetFrameIndexDream(kNoDream);
    } else {
      SetFrameIndexDream(kFullDream);
    }
  }
  EntityBuilding* home = Home();
  const uint8_t input = InputGood(mKind);
  // He takes an input only with empty hands, while no batch is under way (mBatchLeft is -1) and an
  // order waits. The order is removed together with the item: a miller leaves with good 88 and one
  // order fewer. The walk home is not started here.
  if (mCarriedGood == 0 && home && home->mBatchLeft == -1 && !home->mOrders.empty() && input != 0 &&
      cells.HasItem(input)) {
    cells.PickItemAnimatedById(input);
    home->RemoveOrder(0, false);
    mCarriedGood = input;
  }
  SetAnimation("stand", kKeepDirection);
  mBusy = 0;
}

// ---- actions ----

void PersRunBoy::DoAction(int32_t mode) {
  if (mode != 0) return;
  FaceDoor();
  // He must come out empty-handed: EndAnimation waits for the plain name "out_house", and puts the
  // product in his hands only then.
  SetAnimation("out_house", kKeepDirection);
  mBusy = 1;
  SetDoorFlag(1);
  mUseEndAnimation = 1;
}

void PersRunBoy::Idle(float dt) {
  mAnimTime += dt;
  if (!(mAnimTime > kIdlePeriod)) return;
  mAnimTime = 0.0f;
  if (GetFrameIndexDream() == kFullDream) {
    SetAnimation("idle_p", kKeepDirection);
  } else {
    char name[] = "idle1";
    // The digit at index 4 is replaced, giving "idle1", "idle2" or "idle3".
    name[4] = static_cast<char>('1' + Orvik::Rand() % 3);
    SetAnimation(name, kKeepDirection);
  }
  // Lets EndAnimation free him afterwards, or send him off again if the storehouse has room by
  // then.
  mUseEndAnimation = 1;
  mBusy = 1;
}

void PersRunBoy::Appear() {
  if (mMagicPS) {
    mMagicPS->SetPosition(RootPosition() + Orvik::Vector2(0.0f, kMagicBelow));
    mMagicPS->Reset();
  }
  // Switched before "magic" is set, so that it plays from the building's own set. A boy without
  // one stays with the normal set.
  if (mAnimatedList.size() > 1) SetPersAnimated(1);
  Orvik::SoundManager::PlayOnce("pers_magic");
  mNewlyActive = 0;
  SetAnimation("magic", kKeepDirection);
  mUseEndAnimation = 1;
  mBusy = 1;
}

bool PersRunBoy::EndAnimation() {
  // Leaves early, because the reset at the bottom would wipe the mUseEndAnimation that Appear has
  // just set.
  if (mNewlyActive && OnDoorCell()) {
    Appear();
    return false;
  }
  // Ordinary cycles, such as the steps of a run, stop here.
  if (!mUseEndAnimation) return true;
  const std::string_view ended = CurrentAnimation();
  EntityBuilding* home = Home();
  // EndPathAnimation asked for "in_house"; the 1 is the suffix for the input he carries. The input
  // is used up in any case, but the work and the closing door start only when a batch is set.
  if (ended == "in_house1") {
    mCarriedGood = 0;
    if (home && home->mBatchLeft != -1) {
      home->mProgress = kFullWork;
      home->mFadeRate = 1.0f;
      home->mFade = 0.0f;
      home->mDoorRate = -EntityBuilding::kDoorSpeed;
    }
    SetDoorFlag(0);
    mBusy = 0;
    SetAnimation("stand", kKeepDirection);
  } else if (ended == "out_house") {
    SetDoorFlag(0);
    mCarriedGood = GetBuildingFirstGood(mKind);
    SetFrameIndexDream(kNoDream);
    WalkToStorehouse();
    FaceDoor();
  } else {
    EntityStorehouse* storehouse = Storehouse();
    // A boy turned away by a full storehouse tries again here, each time a marked animation such
    // as an idle one ends.
    if (GetFrameIndexDream() == kFullDream && storehouse && !storehouse->mCells.IsFull()) {
      SetFrameIndexDream(kNoDream);
      WalkToStorehouse();
    } else {
      SetAnimation("stand", kKeepDirection);
      mBusy = 0;
    }
  }
  mUseEndAnimation = 0;
  return true;
}

bool PersRunBoy::Update(float dt) {
  mNoTimer += dt;
  // The timer restarts whether or not the sound plays, so it stays between 0 and kNoPeriod, the
  // range FitsRecord demands.
  if (mNoTimer > kNoPeriod) {
    mNoTimer = 0.0f;
    const int32_t dream = GetFrameIndexDream();
    if (dream == kFullDream || (dream >= kFirstInputDream && dream <= kLastInputDream))
      Orvik::SoundManager::PlayOnce("boy_no");
  }
  if (mMagicPS) mMagicPS->Update(dt);
  PersRun::Update(dt);
  return true;
}

// ---- drawing ----

void PersRunBoy::Draw() {
  // The carried good is set on the hand bone before the base draws him. The bone index is checked
  // against the current skeleton, since the sets may differ.
  if (mCarriedGood != 0 && mCurAnimated && mCurAnimated->mSkeleton && mObjRightBone >= 0 &&
      static_cast<std::size_t>(mObjRightBone) < mCurAnimated->mSkeleton->GetBoneCount()) {
    const int index = GetGoodImageIndex(mCarriedGood);
    if (index >= 0) ApplyCorrection(static_cast<uint32_t>(index + 1), mObjRightBone, mDirection, 0);
  }
  PersRun::Draw();
  if (mMagicPS) mMagicPS->Draw(Orvik::Vector2());
  // Drawn last, so the house front covers him while he goes in or out.
  if (mHome && mHome->mWorkerInside) mHome->DrawFront();
}

// ---- record ----

template <class Stream>
void PersRunBoy::Record::ReadWrite(Stream& s) {
  mRun.ReadWrite(s);
  if (!mRun.mBase.mPresent) return;
  s.Io(mNoTimer);
}

template void PersRunBoy::Record::ReadWrite(Orvik::BinaryReader&);
template void PersRunBoy::Record::ReadWrite(Orvik::BinaryWriter&);

void PersRunBoy::Save(Orvik::BinaryWriter& file) { SaveRecord(*this, file); }

void PersRunBoy::Load(Orvik::BinaryReader& file) {
  Record record;
  record.mRun.mBase.mPresent = mCurAnimated != nullptr;
  LoadRecord(*this, file, record);
}

PersRunBoy::Record PersRunBoy::MakeRecord() const { return Record{PersRun::MakeRecord(), mNoTimer}; }

bool PersRunBoy::FitsRecord(const Record& r) const {
  if (!r.mRun.mBase.mPresent) return true;
  if (!PersRun::FitsRecord(r.mRun)) return false;
  const Pers::Record& b = r.mRun.mBase;
  if (b.mType != TE_WORKER_BOY || b.mKind != mKind || b.mCurAnimatedIndex > 1) return false;
  const uint8_t carried = b.mCarriedGood;
  // He can hold only nothing, the input or the product of his building.
  if (carried != 0 && carried != InputGood(mKind) && carried != GetBuildingFirstGood(mKind)) return false;
  const int32_t dream = b.mDreamFrame;
  const bool dreamFits = dream == kNoDream || dream == kFullDream || dream == kNoWayDream ||
                         (dream >= kFirstInputDream && dream <= kLastInputDream);
  if (!dreamFits) return false;
  // The level is tested first, as it indexes the table. The exact comparison works because speeds
  // are copied from that table.
  if (b.mUpgrade > 2 || b.mSpeed != kSpeeds[b.mUpgrade]) return false;
  if (!std::isfinite(r.mNoTimer) || r.mNoTimer < 0.0f || r.mNoTimer > kNoPeriod) return false;
  if (b.mTargetId == -1) return true;
  const EntityStorehouse* storehouse = Storehouse();
  // A saved target has to be his home or the level's storehouse, so both must be in place before
  // this check; -1 means no target.
  const bool home = mHome && b.mTargetId == mHome->mId;
  const bool store = storehouse && b.mTargetId == storehouse->mId;
  return home || store;
}

void PersRunBoy::ApplyRecord(const Record& r) {
  if (!r.mRun.mBase.mPresent) return;
  PersRun::ApplyRecord(r.mRun);
  mNoTimer = r.mNoTimer;
}
