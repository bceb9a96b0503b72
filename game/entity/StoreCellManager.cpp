/*
 * Keeps goods in a row-by-row array of cells and moves each unit through arriving, resting and
 * leaving. AddItem sets a cell's rate to +1 and Update carries its progress up to mAnimLength,
 * where it rests; the picking methods set -1, and Update clears the cell once progress falls below
 * 0. Searches pass over leaving units, so none is taken twice, yet such a cell stays occupied
 * until it is cleared. SetGrid has to run before goods are added or a record is applied, and the
 * drawing methods do nothing until Load has created their sprites.
 */
#include "game/entity/StoreCellManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/log/LogManager.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/render/RenderData.h"
#include "engine/render/SpriteManager.h"
#include "engine/util/Random.h"
#include "game/game/FrameSequences.h"
#include "game/records/SaveLoadObject.h"

using Orvik::LogManager;

namespace {

// The goods picture hangs this far left of and below the cell's place.
constexpr float kGoodsOffsetX = -20.0f;
constexpr float kGoodsOffsetY = 25.0f;
// The back door turns about a point this far below the cell's place.
constexpr float kDoorPivotY = 20.0f;
constexpr float kDoorTurnPerFlap = 0.2f;

// A cell's bytes: good, reservation, progress, flag, place and rate.
constexpr std::size_t kCellBytes = 1 + 2 + 4 + 1 + 4 + 4 + 4;

// One function serves reading and writing, so the order of these lines is the saved format. A
// field added here must also be added to kCellBytes, now 20.
template <class Stream>
void ReadWriteCell(Stream& s, StoreCell& cell) {
  s.Io(cell.mGood);
  s.Io(cell.mReservedBy);
  s.Io(cell.mProgress);
  s.Io(cell.mUsable);
  s.Io(cell.mCellPos.x);
  s.Io(cell.mCellPos.y);
  s.Io(cell.mRate);
}

// A leaving unit still has its good set, so its cell is not offered again before Update clears it.
bool IsEmptyReadyOpen(const StoreCell& cell) { return cell.mGood == 0 && cell.IsReady() && cell.mUsable; }

}  // namespace

StoreCellManager::~StoreCellManager() {
  LogManager::LogAlways("StoreCellManager::~StoreCellManager()");
  // The sprite manager may already be gone when the program ends.
  if (Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance()) {
    sprites->DeleteSprite(mBackDoor);
    sprites->DeleteSprite(mGoodsSprite);
  }
}

// Drops whatever the cells held. Negative sizes become 0, and 4 columns by 3 rows give 12 cells,
// with the product taken in size_t.
void StoreCellManager::SetGrid(int32_t columns, int32_t rows) {
  mColumns = std::max(columns, 0);
  mRows = std::max(rows, 0);
  mCells.assign(static_cast<std::size_t>(mColumns) * static_cast<std::size_t>(mRows), StoreCell{});
}

// A grid without cells is both full and empty, as none_of holds for an empty range.
bool StoreCellManager::IsFull() const {
  return std::none_of(mCells.begin(), mCells.end(), IsEmptyReadyOpen);
}

bool StoreCellManager::IsEmpty() const {
  // Closed cells are ignored here but not in HasItem, so a store can be empty by this test while
  // HasItem still finds a good.
  return std::none_of(mCells.begin(), mCells.end(),
                      [](const StoreCell& cell) { return cell.mGood != 0 && cell.IsReady() && cell.mUsable; });
}

bool StoreCellManager::HasItem(uint8_t good) const {
  // Arriving units count and reservations are not looked at, so a true result does not mean that
  // the unit is free to promise.
  return std::any_of(mCells.begin(), mCells.end(),
                     [good](const StoreCell& cell) { return cell.mGood == good && cell.IsReady(); });
}

bool StoreCellManager::AddItem(uint8_t good) {
  if (good == 0) return false;
  const auto cell = std::find_if(mCells.begin(), mCells.end(), IsEmptyReadyOpen);
  if (cell == mCells.end()) return false;
  cell->mGood = good;
  // Progress 0 puts the unit at the bottom of its rise. It counts as present from now on, before
  // the animation ends.
  cell->mProgress = 0.0f;
  cell->mRate = 1.0f;
  return true;
}

bool StoreCellManager::PutItem(uint8_t good) {
  if (good == 0) return false;
  const auto cell = std::find_if(mCells.begin(), mCells.end(), IsEmptyReadyOpen);
  if (cell == mCells.end()) return false;
  cell->mGood = good;
  cell->mRate = 0.0f;
  // Full progress matches the state in which Update leaves a unit that has arrived.
  cell->mProgress = mAnimLength;
  return true;
}

bool StoreCellManager::RemoveItem(uint8_t good) {
  if (good == 0) return false;
  for (StoreCell& cell : mCells) {
    LogManager::LogAlways("step=%i id=%i", static_cast<int>(cell.mRate), cell.mGood);
    if (cell.mGood == good && cell.IsReady()) {
      // Clearing also drops the unit's reservation, which is not checked first.
      cell.Clear();
      return true;
    }
  }
  return false;
}

bool StoreCellManager::StartLeaving(StoreCell& cell) {
  // A unit still arriving leaves from where it is.
  if (cell.mRate == 0.0f) cell.mProgress = mAnimLength;
  cell.mRate = -1.0f;
  return true;
}

bool StoreCellManager::PickItemAnimatedById(uint8_t good) {
  if (good == 0) {
    LogManager::LogAlways("PickItemAnimatedById() нельзя забрать пустоту");
    return false;
  }
  for (std::size_t index = 0; index < mCells.size(); ++index) {
    StoreCell& cell = mCells[index];
    if (cell.mGood != good || !cell.IsReady()) continue;
    StartLeaving(cell);
    LogManager::LogAlways("PickItemAnimatedById() объект будет забран после окончания анимации, %u",
                          static_cast<unsigned>(index));
    // True means that leaving has begun; the cell keeps its good until Update clears it.
    return true;
  }
  return false;
}

bool StoreCellManager::PickItemAnimatedByNum(uint32_t index) {
  // Bounded by the grid and by the cells actually held, whichever is less.
  const int64_t grid = static_cast<int64_t>(std::max(mColumns, 0)) * std::max(mRows, 0);
  const uint64_t bound = std::min<uint64_t>(static_cast<uint64_t>(grid), mCells.size());
  if (index >= bound) {
    LogManager::LogAlways("PickItemAnimatedByNum() Выход за предела массива %u>=%u ", index,
                          static_cast<unsigned>(bound));
    return false;
  }
  StoreCell& cell = mCells[index];
  if (cell.mGood == 0) {
    LogManager::LogAlways("PickItemAnimatedById() нельзя забрать пустоту");
    return false;
  }
  // A second pick of a unit already on its way out is refused.
  if (!cell.IsReady()) return false;
  StartLeaving(cell);
  LogManager::LogAlways("PickItemAnimatedByNum() объект будет забран после окончания анимации, %u", index);
  return true;
}

// The position is written only on success; on false the caller's value stays as it was.
bool StoreCellManager::StealItem(Orvik::Vector2& position) {
  const bool anyOpen = std::any_of(mCells.begin(), mCells.end(), [](const StoreCell& cell) {
    return cell.mGood != 0 && cell.IsReady() && cell.mUsable;
  });
  if (!anyOpen) return false;
  // Once there is something to steal in an open cell, closed cells are fair game too.
  std::vector<StoreCell*> candidates;
  for (StoreCell& cell : mCells) {
    if (cell.mGood != 0 && cell.IsReady()) candidates.push_back(&cell);
  }
  // The check above found at least one open unit, which is also a candidate, so the modulo never
  // divides by zero.
  StoreCell& taken = *candidates[static_cast<std::size_t>(Orvik::Rand()) % candidates.size()];
  taken.Clear();
  // Can be read after Clear because clearing leaves the cell's place alone.
  position = taken.mCellPos;
  return true;
}

std::map<uint8_t, int32_t> StoreCellManager::GetItemCounts() const {
  std::map<uint8_t, int32_t> counts;
  for (const StoreCell& cell : mCells) {
    if (cell.mGood != 0 && cell.IsReady()) ++counts[cell.mGood];
  }
  return counts;
}

void StoreCellManager::Load() {
  Orvik::SpriteManager* sprites = Orvik::_GetSpriteManager();
  if (!sprites) return;
  mBackDoor = sprites->CreateSpriteFromScript("StoreHouse.lua", "BackDoor");
  mGoodsSprite = sprites->CreateAnimatedSpriteFromScript("shop.lua", "ShopObj");
}

// ---- record ----

template <class Stream>
void StoreCellManager::Record::ReadWrite(Stream& s) {
  s.Io(mColumns);
  s.Io(mRows);
  auto count = static_cast<int32_t>(mCells.size());
  // When writing, this stores the real number of cells; when reading, the stored number replaces
  // it and has to pass the checks below.
  s.Io(count);
  // Multiplied in 64 bits, so that large sizes cannot wrap round to a matching count.
  const int64_t grid = static_cast<int64_t>(mColumns) * mRows;
  if (!s.Check(count == grid) || !CountFits(s, count, kCellBytes)) return;
  // Memory is taken only after the count has passed. When writing, the size is already right and
  // nothing changes.
  mCells.resize(static_cast<std::size_t>(count));
  for (StoreCell& cell : mCells) ReadWriteCell(s, cell);
}

// The template's body is visible only here, so both stream types are instantiated for code that
// includes the header.
template void StoreCellManager::Record::ReadWrite(Orvik::BinaryReader&);
template void StoreCellManager::Record::ReadWrite(Orvik::BinaryWriter&);

void StoreCellManager::SaveCells(Orvik::BinaryWriter& out) { SaveRecord(*this, out); }

void StoreCellManager::LoadCells(Orvik::BinaryReader& in) { LoadRecord(*this, in); }

StoreCellManager::Record StoreCellManager::MakeRecord() const {
  return Record{mColumns, mRows, std::vector<StoreCell>(mCells.begin(), mCells.end())};
}

// Checks without changing anything. It does not compare the number of cells with the grid;
// Record::ReadWrite has done so for a record that was read. The upper limit for progress is this
// manager's own mAnimLength.
bool StoreCellManager::FitsRecord(const Record& record) const {
  if (record.mColumns != mColumns || record.mRows != mRows) return false;
  return std::all_of(record.mCells.begin(), record.mCells.end(), [this](const StoreCell& cell) {
    return (cell.mGood == 0 || GetGoodImageIndex(cell.mGood) >= 0) &&
           (cell.mRate == -1.0f || cell.mRate == 0.0f || cell.mRate == 1.0f) && std::isfinite(cell.mProgress) &&
           cell.mProgress >= 0.0f && cell.mProgress <= mAnimLength && cell.mUsable <= 1 &&
           std::isfinite(cell.mCellPos.x) && std::isfinite(cell.mCellPos.y);
  });
}

// Only the cells are copied: call it after FitsRecord, which guarantees that columns and rows
// already agree.
void StoreCellManager::ApplyRecord(const Record& record) { mCells.assign(record.mCells.begin(), record.mCells.end()); }

void StoreCellManager::Update(float dt) {
  for (StoreCell& cell : mCells) {
    if (!cell.IsMoving()) continue;
    cell.mProgress += cell.mRate * dt;
    // With a length of 0.5, a unit leaving at 0.1 with dt 0.2 reaches -0.1 and is cleared; one
    // arriving at 0.4 reaches 0.6 and is set back to 0.5. Exactly 0 or 0.5 still counts as moving
    // until the next step.
    if (cell.mProgress < 0.0f) {
      cell.Clear();  // a leaving unit is gone
    } else if (cell.mProgress > mAnimLength) {
      cell.mRate = 0.0f;  // an arriving unit is in place
      cell.mProgress = mAnimLength;
    }
  }
}

void StoreCellManager::DrawBackDoors() {
  if (!mBackDoor) return;
  for (const StoreCell& cell : mCells) {
    if (cell.mUsable != 1) continue;
    if (!cell.IsMoving()) {
      mBackDoor->mRenderData.mBlendMode = Orvik::RenderData::kBlendAlpha;
      mBackDoor->DrawTransformed(cell.mCellPos.x, cell.mCellPos.y, 1.0f, 1.0f, 0.0f, 0.0f, kDoorPivotY);
      continue;
    }
    // The flap opens up to mHalfLength half way and closes again.
    float k = mAnimLength != 0.0f ? 2.0f * mHalfLength * cell.mProgress / mAnimLength : 0.0f;
    // With the default lengths k equals the progress up to 0.25 and then falls: 0.4 becomes 0.5 -
    // 0.4 = 0.1. At the peak the door is lifted 5 pixels and drawn at 0.75 of its height.
    if (k > mHalfLength) k = 2.0f * mHalfLength - k;
    mBackDoor->DrawTransformed(cell.mCellPos.x, cell.mCellPos.y - kTravelPixels * k, 1.0f, 1.0f - k,
                               kDoorTurnPerFlap * k, 0.0f, kDoorPivotY);
  }
}

void StoreCellManager::DrawGoods(const Orvik::Rect& clip) {
  if (!mGoodsSprite) return;
  for (const StoreCell& cell : mCells) {
    if (cell.mGood == 0) continue;
    const int frame = GetGoodImageIndex(cell.mGood);
    if (frame < 0) continue;  // no picture to show
    const Orvik::Vector2 p(cell.mCellPos.x + kGoodsOffsetX, cell.mCellPos.y + kGoodsOffsetY);
    float rise = kTravelPixels;
    if (cell.IsMoving()) {
      // Guards the division below.
      if (mAnimLength == 0.0f) continue;
      // Half way, at 0.25 of 0.5, the unit has risen 10 of its 20 pixels.
      rise = kTravelPixels * cell.mProgress / mAnimLength;
    }
    // The clip follows the cell but not the rise, so the unit slides through a fixed window
    // instead of carrying its window along.
    const Orvik::Rect moved(clip.left + p.x, clip.top + p.y, clip.right + p.x, clip.bottom + p.y);
    mGoodsSprite->DrawFrameClipped(static_cast<uint16_t>(frame), p.x, p.y - rise, moved);
  }
}
