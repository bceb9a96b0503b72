/*
 * Moves a figure to a target cell and keeps track of the errand it has there. GoTo finds the way
 * and SetErrand derives the errand from the target and the figure's type; once the path is empty,
 * Update counts down any wait and calls Arrive, which ends the errand. DoAction starts the one
 * errand with a wait, a worker's stay inside its home. With sWalks off the same calls run, but the
 * figure is put on the cell without walking.
 */
#include "game/pers/PersStandIn.h"

#include <algorithm>
#include <cmath>

#include "engine/log/LogManager.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityManager.h"
#include "game/entity/EntityStorehouse.h"
#include "game/game/FrameSequences.h"
#include "game/game/GameField.h"
#include "game/game/Level.h"
#include "game/pers/CorrectionDataTable.h"
#include "game/pers/PersRunBuyer.h"
#include "game/profile/TableCost.h"

// Until this is set, GoTo and WalkOn place the figure on the target cell at once and DoAction
// gives no wait.
bool PersStandIn::sWalks = false;

namespace {

// The upper bound for a saved errand. A kind added after Garden must move it, or FitsRecord
// refuses records that hold the new one.
constexpr uint8_t kLastErrand = static_cast<uint8_t>(PersErrand::Garden);
// Worker boys walk faster than the others.
constexpr float kWorkerSpeed = 3.0f;

// The two exact codes are tested before the range, so a thief's code can't be taken for a buyer's
// kind. Code 5 gives the gardener, and whatever is left below the first buyer kind is a worker
// boy.
uint8_t TypeOfCode(uint8_t code) {
  if (code == PersStandIn::kGardenerCode) return Pers::kGardener;
  if (code == Pers::kThief) return Pers::kThief;
  if (code >= PersRunBuyer::kFirstKind) return Pers::kBuyer;
  return Pers::kWorkerBoy;
}

EntityStorehouse* Storehouse() {
  Level* level = Level::Instance();
  return level ? level->GetStorehouse() : nullptr;
}

}  // namespace

PersStandIn::PersStandIn(uint8_t code) : PersRun(TypeOfCode(code)) {
  // The full code is kept as the kind, since a buyer's set and list file depend on it.
  mKind = code;
  if (mTypeCode == kWorkerBoy) mSpeed = kWorkerSpeed;
  if (mTypeCode == kGardener || mTypeCode == kWorkerBoy) {
    const TableCost* costs = TableCost::Instance();
    // A missing cost is only logged; the figure is still made.
    if (!costs || !costs->GetCost(mTypeCode, mCost)) Orvik::LogManager::LogAlways("Don't find cost");
  }
}

int32_t PersStandIn::SetIdOf(uint8_t type, uint8_t kind) { return type == kBuyer ? kind : type; }

const char* PersStandIn::ListFileOf(uint8_t type, uint8_t kind) {
  switch (type) {
    case kGardener:
      return "gardenerlist.lua";
    case kWorkerBoy:
      return "boy_normal_list.lua";
    case kThief:
      return "thieflist.lua";
    default:
      // A kind that PersRunBuyer doesn't know falls back to the peasant's list, so there is a file
      // name for any code.
      return PersRunBuyer::IsKind(kind) ? PersRunBuyer::ListFile(kind) : PersRunBuyer::ListFile(PersRunBuyer::kPeasant);
  }
}

void PersStandIn::Load() {
  const char* file = ListFileOf(mTypeCode, mKind);
  mAnimatedList.push_back(new PersAnimatedManager(SetIdOf(mTypeCode, mKind), file, &mPos));
  PersRun::Load();
  // The same list file supplies both the animation set and the "ObjList" corrections.
  mCorrection->Load(file, "ObjList");
  SetAnimation("stand", kKeepDirection);
}

// Clears the errand in both directions, so a figure brought back does not finish an old one and
// IsBusy isn't held by it.
void PersStandIn::SetActive(bool active) {
  PersRun::SetActive(active);
  mErrand = PersErrand::None;
  mErrandLeft = 0.0f;
}

// ---- errands ----

void PersStandIn::SetErrand(const TargetCell& target, int32_t mode) {
  // The target is noted even without a home, but then no errand starts. Buyers and thieves
  // likewise get only the target.
  mTarget = target;
  if (!mHome) return;
  if (mTypeCode == kGardener) {
    mErrand = PersErrand::Garden;
    mMode = static_cast<uint8_t>(mode);
    mErrandLeft = 0.0f;
    return;
  }
  if (!IsWorker()) return;
  // A worker sent elsewhere no longer counts as inside its home, unless the product errand is
  // still the current one.
  if (mHome->mWorkerInside && mErrand != PersErrand::Product) mHome->mWorkerInside = 0;
  PersErrand errand = PersErrand::Walk;
  if (target.entity == mHome) errand = PersErrand::Door;
  // Tested last, so it wins over Door when the home is itself the storehouse. With no entity in
  // the target the errand stays Walk.
  if (target.entity && target.entity->mTypeCode == EntityManager::kStorehouse) errand = PersErrand::Store;
  mErrand = errand;
  mMode = static_cast<uint8_t>(mode);
  mErrandLeft = 0.0f;
}

bool PersStandIn::GoTo(const TargetCell& target, int32_t mode) {
  GameField* field = Field();
  if (!field) return false;
  IJ from;
  GetIJ(from.i, from.j);
  const IJ to{target.i, target.j};
  if (from == to) {
    // Already there: the errand is done at once.
    mPath.clear();
    // The wait is zero and the path empty, so the next Update calls Arrive.
    SetErrand(target, mode);
    return true;
  }
  if (!sWalks) {
    // The path is searched only to learn whether the cell can be reached, then dropped. An
    // unreachable cell fails here just as it does for a real walk, with the figure left in place.
    field->FindPath(mPath, from, to);
    const bool found = !mPath.empty();
    mPath.clear();
    if (!found) return false;
    SetIJ(to.i, to.j);
    SetErrand(target, mode);
    return true;
  }
  // The errand is set only after the walk is accepted, so a refused one leaves the earlier errand
  // standing.
  if (!PersRun::GoTo(target, mode)) return false;
  SetErrand(target, mode);
  return true;
}

void PersStandIn::DoAction(int32_t action) {
  mLastAction = action;
  if (action != 0 || !mHome || !IsWorker()) {
    mBusy = 0;
    return;
  }
  // In through the door; out again with one unit of the product.
  mBusy = 1;
  mHome->mWorkerInside = 1;
  mErrand = PersErrand::Product;
  // With walking on, a wait of 1.0 and steps of 0.25 ends in the fourth Update.
  mErrandLeft = sWalks ? kInsideTime : 0.0f;
}

// Sends the figure on to the storehouse through the base walk, not through its own GoTo, so the
// current errand is not replaced. With walking off it is moved there and the answer is false, as
// no walk is under way.
bool PersStandIn::WalkOn() {
  EntityStorehouse* storehouse = Storehouse();
  TargetCell cell;
  if (!storehouse || !storehouse->GetTargetCell(&cell, 0)) return false;
  if (!sWalks) {
    SetIJ(cell.i, cell.j);
    return false;
  }
  return PersRun::GoTo(cell, 0);
}

bool PersStandIn::Update(float dt) {
  const bool goOn = PersRun::Update(dt);
  // The wait runs only once the path is empty; time spent walking does not count. If the base
  // update has already ended the errand through EndPathAnimation, this returns before a second
  // Arrive.
  if (mErrand == PersErrand::None || !mPath.empty()) return goOn;
  mErrandLeft = std::max(0.0f, mErrandLeft - dt);
  if (mErrandLeft > 0.0f) return goOn;
  Arrive();
  return goOn;
}

void PersStandIn::EndPathAnimation(int32_t, int32_t) {
  SetAnimation("stand", kKeepDirection);
  if (mErrand != PersErrand::None && mErrandLeft <= 0.0f) Arrive();
}

void PersStandIn::Arrive() {
  const PersErrand errand = mErrand;
  // A garden job may send it on at once (a bucket drawn at the well goes
  // to the bed): that walk is the new errand.
  if (errand == PersErrand::Garden) mErrand = PersErrand::None;
  if (errand == PersErrand::Garden && mErrand != PersErrand::None) return;
  // With no errand, Update returns early and IsBusy falls back to the base's answer.
  mErrand = PersErrand::None;
  mBusy = 0;
  // What it carries may have changed.
  if (mPath.empty()) SetAnimation("stand", kKeepDirection);
}

// ---- looks ----

void PersStandIn::Draw() {
  if (mCarriedGood != 0 && mCurAnimated) {
    const int index = GetGoodImageIndex(mCarriedGood);
    // Frame 0 of the hand is empty; the goods pictures follow.
    if (index >= 0) ApplyCorrection(static_cast<uint32_t>(index + 1), mObjRightBone, mCurAnimated->mMirror, 0);
  }
  Pers::Draw();
  // Drawn after the figure, so the front of the building covers a worker who is inside.
  if (IsWorker() && mHome && mHome->mWorkerInside) mHome->DrawFront();
}

// ---- record ----

template <class Stream>
void PersStandIn::Record::ReadWrite(Stream& s) {
  mRun.ReadWrite(s);
  if (!mRun.mBase.mPresent) return;
  s.Io(mErrand);
  s.Io(mMode);
  s.Io(mTimeLeft);
  s.Io(mWorking);
  s.Io(mReturn);
}

template void PersStandIn::Record::ReadWrite(Orvik::BinaryReader&);
template void PersStandIn::Record::ReadWrite(Orvik::BinaryWriter&);

void PersStandIn::Save(Orvik::BinaryWriter& file) { SaveRecord(*this, file); }

void PersStandIn::Load(Orvik::BinaryReader& file) {
  Record record;
  record.mRun.mBase.mPresent = mCurAnimated != nullptr;
  LoadRecord(*this, file, record);
}

PersStandIn::Record PersStandIn::MakeRecord() const {
  return Record{PersRun::MakeRecord(), static_cast<uint8_t>(mErrand), mMode, mErrandLeft, mWorking, mReturn};
}

bool PersStandIn::FitsRecord(const Record& r) const {
  if (!r.mRun.mBase.mPresent) return true;
  // The errand is checked while still a plain byte, because ApplyRecord casts it to the enum
  // unchecked. An infinite wait is refused since subtracting time would never end it.
  return PersRun::FitsRecord(r.mRun) && r.mErrand <= kLastErrand && std::isfinite(r.mTimeLeft) &&
         r.mTimeLeft >= 0.0f && r.mWorking <= 1 && r.mReturn <= 1;
}

void PersStandIn::ApplyRecord(const Record& r) {
  if (!r.mRun.mBase.mPresent) return;
  PersRun::ApplyRecord(r.mRun);
  mErrand = static_cast<PersErrand>(r.mErrand);
  mMode = r.mMode;
  mErrandLeft = r.mTimeLeft;
  mWorking = r.mWorking;
  mReturn = r.mReturn;
}
