/*
 * Moves a character over the field along a list of cells. GoTo asks the field for the way and
 * keeps it in mPath; Update then drops the front cell once the character is on it and picks the
 * run or climb towards the next. SetAnimation turns a climb into the one for the device there, or
 * hands over to Teleport. When the last cell goes, EndPathAnimation tells the subclass of the
 * arrival. The cell is worked out from the position alone, so SetIJ and GetIJ must stay matched.
 */
#include "game/pers/PersRun.h"

#include <cmath>
#include <cstdlib>

#include "engine/log/LogManager.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/render/Skeleton.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaScript.h"
#include "engine/script/LuaStackGuard.h"
#include "engine/script/ScriptFileCache.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityManager.h"
#include "game/entity/EntityRope.h"
#include "game/game/FieldGrid.h"
#include "game/game/GameField.h"
#include "game/game/Level.h"
#include "game/pers/PersAnimation.h"
#include "game/pers/PersManager.h"
#include "game/pers/PersRunBuyer.h"
#include "game/records/TypeEntity.h"

namespace {

constexpr uint8_t kRopeType = 1;
constexpr uint8_t kRopeLadderType = 2;
constexpr uint8_t kLadderType = 3;
constexpr uint8_t kTeleportType = 4;
// The field's object code on every cell of a climbing column.
constexpr uint16_t kColumnCode = 1;

// The trail runs this fast along the shown way; its points sit 10 above a
// cell's top edge, the end marker 20 below them.
constexpr float kTrailVelocity = 900.0f;
constexpr float kTrailRise = 10.0f;
constexpr float kEndMarkerDrop = 20.0f;

bool Beside(const IJ& a, const IJ& b) { return std::abs(a.i - b.i) + std::abs(a.j - b.j) == 1; }

// Every cell in the field, each a step from the one before.
bool IsWay(const std::vector<IJ>& way) {
  // An empty way passes. The same cell twice in a row fails, as its distance is 0 and not 1.
  for (std::size_t k = 0; k < way.size(); ++k) {
    if (!IsInField(way[k])) return false;
    if (k > 0 && !Beside(way[k - 1], way[k])) return false;
  }
  return true;
}

}  // namespace

PersRun::PersRun(uint8_t type) : Pers(type) {
  mSpeed = 2.4f;
  // A way never has more cells than the field: planning never allocates.
  mPath.reserve(kFieldCells);
  mHintPath.reserve(kFieldCells);
}

PersRun::~PersRun() { Orvik::LogManager::LogAlways("PersRun::~PersRun()"); }

GameField* PersRun::Field() {
  Level* level = Level::Instance();
  return level ? level->mField : nullptr;
}

void PersRun::Load() {
  Pers::Load();
  // Set before the early return and the script, so a character with no skeleton, or whose file
  // gives no number, keeps the default of 12.
  mOffsetUp = kDefaultOffsetUp;
  if (!mCurAnimated || !mCurAnimated->mSkeleton) return;
  Orvik::ScriptFileCache::Read(mCurAnimated->mSkeleton->mFile, false, [this](Orvik::LuaScript& script) {
    const Orvik::LuaObject offset = script.GetGlobal("OffsetUp");
    if (offset.IsNumber()) mOffsetUp = offset.ToNumber();
  });
}

// Runs alike for both values: a character switched off also forgets its walk, and EndPathAnimation
// is not called for it.
void PersRun::SetActive(bool active) {
  Pers::SetActive(active);
  mUseEndAnimation = 0;
  mSteppedAside = 0;
  SetAnimation("stand", kKeepDirection);
  mBusy = 0;
  mPath.clear();
  mHintPath.clear();
}

void PersRun::SetIJ(int32_t column, int32_t row) {
  // Column 3, row 5 with an offset of 12 gives x = 3 * 64 + 35 = 227 and y = 5 * 24 + 40 - 12 =
  // 148.
  mPos = Orvik::Vector2(static_cast<float>(column * kCellWidth + 35),
                        static_cast<float>(row * kCellHeight + kFieldTop) - mOffsetUp);
}

void PersRun::GetIJ(int32_t& column, int32_t& row) const {
  // The casts cut the fraction: 227 / 64 is about 3.5 and gives column 3, (148 + 12 - 40) / 24
  // gives row 5. The feet sit exactly on the row's top edge, so from row 5 the slightest move up
  // already reads as row 4.
  column = static_cast<int32_t>(mPos.x / kCellWidth);
  row = static_cast<int32_t>((mPos.y + mOffsetUp - kFieldTop) / kCellHeight);
}

// ---- walking ----

bool PersRun::GoTo(const TargetCell& target, int32_t) {
  // Kept even when no way is found, because ShowPath later searches for a way to this target;
  // stepping aside replaces it.
  mTarget = target;
  IJ from;
  GetIJ(from.i, from.j);
  const IJ to{target.i, target.j};
  if (GameField* field = Field()) field->FindPath(mPath, from, to);
  if (to == from) {
    mPath.clear();
  } else if (mTypeCode != TE_THIEF && target.entity && target.entity->mTypeCode == TE_STOREHOUSE &&
             mPath.size() > 1 && target.i < mPath[mPath.size() - 2].i) {
    // Coming from the right, it stops a cell short of the storehouse.
    mPath.pop_back();
  }
  // MoveToFreeCell may start a short walk of its own, yet the result stays false, since the
  // character is not going where it was sent. If it declines, the character stands and is free
  // again.
  if (mPath.empty()) {
    if (!MoveToFreeCell()) {
      SetAnimation("stand", kKeepDirection);
      mBusy = 0;
    }
    return false;
  }
  mSteppedAside = 0;
  // A first step up or down starts no animation here; the next Update picks the climb.
  if (mPath.size() > 1) {
    if (from.i > mPath[1].i) {
      SetAnimation("run", kLeft);
    } else if (from.i < mPath[1].i) {
      SetAnimation("run", kRight);
    }
  }
  return true;
}

bool PersRun::MoveToFreeCell() {
  if (IsBusy() || mSteppedAside) return false;
  // Marked first: a free cell it cannot reach must not send it looking again.
  mSteppedAside = 1;
  if (GameField* field = Field()) {
    IJ cell;
    GetIJ(cell.i, cell.j);
    // The inner GoTo is PersRun's own, so no subclass's version runs. If it finds no way it comes
    // back to this method, where the mark turns it away and ends the recursion.
    if (!field->IsStandCell(cell.i, cell.j) && field->FindFreeCellInRow(cell, this))
      PersRun::GoTo(TargetCell{cell.i, cell.j, nullptr}, 0);
  }
  // Marked again, because a GoTo that found a way has cleared the mark.
  mSteppedAside = 1;
  return true;
}

bool PersRun::Update(float dt) {
  if (!Pers::Update(dt)) return false;
  if (mPath.empty() || mPaused) return true;
  IJ here;
  GetIJ(here.i, here.j);
  if (mPath.front() == here) {
    mPath.erase(mPath.begin());
    if (mPath.empty()) {
      EndPathAnimation(here.i, here.j);
      return true;
    }
  }
  const IJ next = mPath.front();
  if (next.i > here.i) {
    SetAnimation("run", kRight);
  } else if (next.i < here.i) {
    SetAnimation("run", kLeft);
  } else if (next.j < here.j) {
    SetAnimation("moveup", kUp);
  } else if (next.j > here.j) {
    SetAnimation("movedown", kDown);
  } else {
    SetAnimation("stand", kKeepDirection);
  }
  return true;
}

void PersRun::SetAnimation(std::string_view name, uint8_t direction) {
  // Reset on each call, so the climbs below scale it after their inner SetAnimation, which would
  // undo the factor otherwise. At speed 2.4 a rope gives 1.92, a rope ladder 2.88 and a ladder
  // 3.84.
  mAnimSpeed = mSpeed;
  const bool up = name == "moveup";
  if (!up && name != "movedown") {
    Pers::SetAnimation(name, direction);
    return;
  }
  GameField* field = Field();
  if (!field) return;
  IJ here;
  GetIJ(here.i, here.j);
  // A step's device is looked up on its upper cell: climbing from row 5 to 4 and coming back down
  // both ask about row 4.
  const uint8_t climb = up ? field->GetClimbType(here.i, here.j - 1) : field->GetClimbType(here.i, here.j);
  // Climbs face the wall: no mirror.
  mDirection = kLeft;
  if (mCurAnimated) {
    mCurAnimated->mMirror = 0;
    mCurAnimated->mState->mMirror = 0;
  }
  SetDirection(direction);
  const bool ropeOnLadder = PersRunBuyer::ClimbsRopeLadderAsRope(mKind);
  switch (climb) {
    case kRopeType:
      SetAnimation(up ? "moveup_rope" : "movedown_rope", kKeepDirection);
      mAnimSpeed = mSpeed * kRopeFactor;
      break;
    case kRopeLadderType:
      if (ropeOnLadder) {
        SetAnimation(up ? "moveup_rope" : "movedown_rope", kKeepDirection);
      } else {
        SetAnimation(up ? "moveup_ladder" : "movedown_ladder", kKeepDirection);
      }
      mAnimSpeed = mSpeed * kRopeLadderFactor;
      break;
    case kLadderType:
      SetAnimation(up ? "moveup_ladder" : "movedown_ladder", kKeepDirection);
      mAnimSpeed = mSpeed * kLadderFactor;
      break;
    case kTeleportType:
      Teleport(up, here.i, here.j);
      break;
    default:
      // No device: the animation playing goes on.
      break;
  }
}

void PersRun::Teleport(bool up, int32_t column, int32_t row) {
  // Not tested for null, as SetAnimation, the caller, has already returned when there is no field.
  GameField* field = Field();
  int32_t r = row;
  // Each point of the column passed is a cell of the way left behind; the
  // way may end inside the column.
  if (up) {
    // With the column code on rows 5 to 3 only, a character on row 6 whose way is (2,5), (2,4),
    // (2,3), (3,3) loses three cells, ends on row 3 and turns right towards (3,3).
    while (r >= 0 && !mPath.empty() && field->GetObjectCode(column, r - 1) == kColumnCode) {
      mPath.erase(mPath.begin());
      --r;
    }
  } else {
    while (r < kFieldRows && !mPath.empty() && field->GetObjectCode(column, r + 1) == kColumnCode) {
      mPath.erase(mPath.begin());
      ++r;
    }
  }
  SetIJ(column, r);
  if (!mPath.empty()) {
    if (mPath.front().i < column) {
      SetDirection(kLeft);
    } else if (mPath.front().i > column) {
      SetDirection(kRight);
    }
  }
  // Position and stance are settled before EndPathAnimation below, so a subclass sees the arrival
  // cell and the animation it starts is not overwritten.
  SetAnimation("stand", kKeepDirection);
  if (PersManager* characters = PersManager::Instance()) characters->PlaceTeleportPS(column, row, column, r);
  // A way that ended in the column has arrived.
  if (mPath.empty()) EndPathAnimation(column, r);
}

// ---- the way shown ----

void PersRun::ShowPath() {
  // Effect 0 is the trail and effect 1 the marker at its end. Nothing is shown during a walk or
  // while either still runs, so repeated calls do not restart the display.
  if (!mPath.empty() || mParticles.size() < 2) return;
  Orvik::ParticleSystem& trail = *mParticles[0];
  Orvik::ParticleSystem& end = *mParticles[1];
  if (trail.IsActive() || end.IsActive()) return;
  GameField* field = Field();
  if (!field || trail.GetCount() == 0) return;
  trail.Reset();
  Orvik::Moveable& way = trail.GetBaseParticleSystem(0)->mPath;
  way.ClearPoints();
  IJ from;
  GetIJ(from.i, from.j);
  field->FindPathAllRopes(mHintPath, from, IJ{mTarget.i, mTarget.j});
  if (mHintPath.empty()) {
    // No way at all: nothing to show.
    trail.Stop();
    return;
  }
  float previousY = 0.0f;
  float x = 0.0f;
  float y = 0.0f;
  for (std::size_t k = 0; k < mHintPath.size(); ++k) {
    x = static_cast<float>(mHintPath[k].i * kCellWidth + 32);
    y = static_cast<float>(mHintPath[k].j * kCellHeight + kFieldTop) - kTrailRise;
    // Points are added only where the row changes. The cells (2,5), (3,5), (4,5), (4,4), (5,4)
    // give (160,150), then (288,150) and (288,126) at the climb, and (352,126) after the loop.
    if (k == 0 || y != previousY) {
      // The corner where the way leaves its row.
      if (k > 0) way.AddPoint(Orvik::Vector2(x, previousY));
      way.AddPoint(Orvik::Vector2(x, y));
    }
    previousY = y;
  }
  way.AddPoint(Orvik::Vector2(x, y));
  EntityManager* entities = Level::Instance() ? Level::Instance()->mEntityManager : nullptr;
  if (auto* rope = entities ? dynamic_cast<EntityRope*>(entities->GetByKind(TE_ROPE)) : nullptr)
    for (std::size_t k = 0; k + 1 < mHintPath.size(); ++k)
      if (mHintPath[k].j != mHintPath[k + 1].j) rope->SetHintArrow(mHintPath[k].i, mHintPath[k].j);
  end.SetPosition(Orvik::Vector2(x, y + kEndMarkerDrop));
  way.mVelocity = kTrailVelocity;
  way.RecalcKeys();
}

// ---- record ----

template <class Stream>
void PersRun::Record::ReadWrite(Stream& s) {
  // One routine reads and writes, so the order of these calls is the layout of the saved data.
  mBase.ReadWrite(s);
  if (!mBase.mPresent) return;
  s.Io(mOffsetUp);
  s.Io(mUseEndAnimation);
  s.Io(mSteppedAside);
  s.Io(mPaused);
  for (std::vector<IJ>* way : {&mPath, &mHintPath}) {
    auto count = static_cast<int32_t>(way->size());
    s.Io(count);
    // Tested before the resize, so a count that does not fit ends the reading without memory being
    // asked for it.
    if (!CountFits(s, count, 2 * sizeof(int32_t))) return;
    if constexpr (Stream::kReading) way->resize(static_cast<std::size_t>(count));
    for (IJ& cell : *way) {
      s.Io(cell.i);
      s.Io(cell.j);
    }
  }
}

// The template's body is visible only here; the records of subclasses, such as PersRunBoy's, link
// against these two instances.
template void PersRun::Record::ReadWrite(Orvik::BinaryReader&);
template void PersRun::Record::ReadWrite(Orvik::BinaryWriter&);

void PersRun::Save(Orvik::BinaryWriter& file) { SaveRecord(*this, file); }

void PersRun::Load(Orvik::BinaryReader& file) {
  Record record;
  record.mBase.mPresent = mCurAnimated != nullptr;
  LoadRecord(*this, file, record);
}

PersRun::Record PersRun::MakeRecord() const {
  // Filled by position: the three flags share a type, so a changed field order in Record would
  // compile and mix them up.
  return Record{Pers::MakeRecord(), mOffsetUp, mUseEndAnimation, mSteppedAside, mPaused, mPath, mHintPath};
}

bool PersRun::FitsRecord(const Record& r) const {
  if (!r.mBase.mPresent) return true;
  if (!Pers::FitsRecord(r.mBase)) return false;
  // The offset comes from the skeleton file: the same character has the same.
  if (r.mOffsetUp != mOffsetUp) return false;
  if (r.mUseEndAnimation > 1 || r.mSteppedAside > 1 || r.mPaused > 1) return false;
  if (!IsWay(r.mPath) || !IsWay(r.mHintPath)) return false;
  if (r.mPath.empty()) return true;
  // The same sum as GetIJ, but on the saved position, as the character has not been moved yet;
  // change both together. A character saved on (3,5) may have a way beginning at (3,5) or (4,5),
  // not at (4,6).
  const IJ here{static_cast<int32_t>(r.mBase.mPlayer.mX / kCellWidth),
                static_cast<int32_t>((r.mBase.mPlayer.mY + r.mOffsetUp - kFieldTop) / kCellHeight)};
  return r.mPath.front() == here || Beside(r.mPath.front(), here);
}

void PersRun::ApplyRecord(const Record& r) {
  if (!r.mBase.mPresent) return;
  Pers::ApplyRecord(r.mBase);
  mOffsetUp = r.mOffsetUp;
  mUseEndAnimation = r.mUseEndAnimation;
  mSteppedAside = r.mSteppedAside;
  mPaused = r.mPaused;
  mPath.clear();
  // Cleared and refilled in place, which keeps the storage the constructor reserved.
  mPath.insert(mPath.end(), r.mPath.begin(), r.mPath.end());
  mHintPath.clear();
  mHintPath.insert(mHintPath.end(), r.mHintPath.begin(), r.mHintPath.end());
}
