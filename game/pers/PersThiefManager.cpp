/*
 * Decides when thieves come out and keeps the list of places they rob. AddStartShelf fills two
 * lists: one of waiting starts, which Update uses up at most one a call through Start, and one of
 * the level's own starts, which stays whole. When the waiting list has been empty long enough,
 * Requeue refills it from the other. PersRunThief asks CanSteal before a theft and draws its
 * places from the targets here. Saved records are checked against the level's starts, so those
 * must be added before loading.
 */
#include "game/pers/PersThiefManager.h"

#include <algorithm>
#include <cmath>

#include "engine/app/InputManager.h"
#include "engine/log/LogManager.h"
#include "engine/sound/SoundManager.h"
#include "game/entity/EntityManager.h"
#include "game/entity/EntityThiefBush.h"
#include "game/game/FieldGrid.h"
#include "game/game/GameField.h"
#include "game/game/Level.h"
#include "game/game/LevelCodes.h"
#include "game/pers/PersRunThief.h"
#include "game/records/SaveLoadManager.h"
#include "game/util/GameFlags.h"

namespace {

// A start in this column or right of it faces left.
constexpr int32_t kFaceLeftFrom = 8;
// Ten bytes: two 32-bit cells and two single bytes. It must match the four fields that ReadWrite
// handles for each start.
constexpr std::size_t kStartBytes = 2 * sizeof(int32_t) + 2;

// Minute 2 and second 5 give 125, so times compare correctly across a change of minute.
uint32_t TotalSeconds(uint32_t minutes, uint32_t seconds) { return minutes * 60u + seconds; }

// Only a thief who stands or steals occupies a cell; one passing through in another animation does
// not block it.
bool IsThiefAt(const PersRunThief& other, int32_t column, int32_t row) {
  const std::string_view name = other.CurrentAnimation();
  if (name != "stand" && name != "stealing" && name != "stealing1") return false;
  int32_t i = 0;
  int32_t j = 0;
  other.GetIJ(i, j);
  return i == column && j == row;
}

}  // namespace

PersThiefManager::PersThiefManager() {
  if (SaveLoadManager* registry = _GetSaveLoadManager()) registry->Register(this);
}

void PersThiefManager::AddThief(PersRunThief* thief) { mThieves.push_back(thief); }

// A null entity is entered too, with side 0; PersRunThief tests for it where it uses the places.
void PersThiefManager::AddTarget(Entity* entity) {
  if (entity && entity->mTypeCode == TE_SHOP) {
    mTargets.push_back(ThiefPath{entity, 1});
    mTargets.push_back(ThiefPath{entity, 2});
    return;
  }
  mTargets.push_back(ThiefPath{entity, 0});
}

void PersThiefManager::AddStartShelf(int32_t column, int32_t row, uint8_t minute, uint8_t second) {
  const ThiefStart start{column, row, minute, second};
  // Both lists get the start before the level is looked up, so a thief can still come out here
  // when no bush can be made.
  mStartShelfList.push_back(start);
  mStartRecords.push_back(start);
  Level* level = Level::Instance();
  if (!level || !level->mEntityManager) return;
  auto* bush = new EntityThiefBush();
  bush->mCol = column;
  bush->mRow = row;
  // The bush sits at its cell's corner. Only the height is offset, by the top of the field, so
  // column 0 and row 0 give (0, kFieldTop).
  bush->mPos = Orvik::Vector2(static_cast<float>(column * kCellWidth),
                              static_cast<float>(row * kCellHeight + kFieldTop));
  level->mEntityManager->Add(TE_THIEF_BUSH, bush);
  AddTarget(bush);
}

void PersThiefManager::ClearStartCells() {
  Level* level = Level::Instance();
  GameField* field = level ? level->mField : nullptr;
  if (!field) return;
  // A start on the last row has no cell below it, and the test keeps the write inside the grid.
  for (const ThiefStart& start : mStartRecords)
    if (IsInField(start.column, start.row + 1)) field->mObjects[CellIndex(start.column, start.row + 1)] = 0;
}

bool PersThiefManager::CanSteal(const PersRunThief& thief) const {
  int32_t column = 0;
  int32_t row = 0;
  thief.GetIJ(column, row);
  // A caught thief is off the field: where he was caught is free.
  for (const PersRunThief* other : mThieves)
    if (other != &thief && other->mIsActive && IsThiefAt(*other, column, row)) return false;
  return true;
}

// Counts only the two bush animations, not the run before them or the trembling after.
bool PersThiefManager::IsThiefInBush() const {
  for (const PersRunThief* thief : mThieves) {
    const std::string_view name = thief->CurrentAnimation();
    if (name == "bush" || name == "bush1") return true;
  }
  return false;
}

void PersThiefManager::Update(uint32_t minutes, uint32_t seconds, float dt) {
  const Orvik::InputManager* input = Orvik::InputManager::Instance();
  // This can empty the list, in which case the same call goes on to the requeue timer below.
  if (input && input->IsKeyPressed(kKeyStartNext) && DeveloperKeysOn()) StartNext();
  if (mStartShelfList.empty()) {
    mRequeueTimer += dt;
    // The timer grows only while nothing waits and must pass 17, not just reach it. The refilled
    // starts are first looked at in the next call.
    if (mRequeueTimer > kRequeueAfter) {
      Requeue(minutes, seconds);
      mRequeueTimer = 0.0f;
    }
    return;
  }
  // Whole seconds: a record at second 59, or at a minute past the hour,
  // comes due like any other.
  const uint32_t now = TotalSeconds(minutes, seconds);
  // Takes the first due start in list order, not the earliest. The comparison is strict, so a
  // start at 1:30 comes out at 1:31. Others already due wait for later calls.
  const auto due = std::find_if(mStartShelfList.begin(), mStartShelfList.end(),
                                [&](const ThiefStart& r) { return now > TotalSeconds(r.minute, r.second); });
  if (due != mStartShelfList.end()) Start(due);
}

void PersThiefManager::StartNext() {
  if (!mStartShelfList.empty()) Start(mStartShelfList.begin());
}

void PersThiefManager::Requeue(uint32_t minutes, uint32_t seconds) {
  // Shifts each start by the clock: 1:50 requeued at 3:25 becomes 4:75, then 5:15. The sums use 32
  // bits, so a minute past 255 is capped rather than wrapped. The level's own starts are not
  // changed, so the shift does not build up from one round to the next.
  for (const ThiefStart& record : mStartRecords) {
    uint32_t minute = record.minute + minutes;
    uint32_t second = record.second + seconds;
    // Both parts are below 60, so the sum is at most 118 and one carry is enough.
    if (second > 59) {
      ++minute;
      second -= 60;
    }
    ThiefStart again = record;
    again.minute = static_cast<uint8_t>(std::min(minute, kLastMinute));
    again.second = static_cast<uint8_t>(second);
    mStartShelfList.push_back(again);
  }
}

// Expects a valid position in the waiting list, which is erased at the end and must not be used
// afterwards.
void PersThiefManager::Start(std::list<ThiefStart>::iterator record) {
  const auto idle = std::find_if(mThieves.begin(), mThieves.end(), [](const PersRunThief* t) { return !t->mIsActive; });
  if (idle != mThieves.end()) {
    PersRunThief& thief = **idle;
    // Activation comes first because it hides him and empties his cage; the cell, direction and
    // animation are then set on the fresh state. "firstrun" starts the chain in
    // PersRunThief::EndAnimation.
    thief.SetActive(true);
    thief.SetIJ(record->column, record->row);
    thief.SetDirection(record->column >= kFaceLeftFrom ? PersRunThief::kLeft : PersRunThief::kRight);
    thief.SetAnimation("firstrun", PersRunThief::kKeepDirection);
    Orvik::SoundManager::PlayOnce("start_thief");
    ++mStartedCount;
  }
  Orvik::LogManager::LogAlways(" mStartShelfList.erase(it); ");
  // Erased even when no thief was free. That start is then lost until the next requeue, and the
  // started count does not grow.
  mStartShelfList.erase(record);
}

// ---- record ----

template <class Stream>
void PersThiefManager::Record::ReadWrite(Stream& s) {
  s.Io(mStartedCount);
  s.Io(mRequeueTimer);
  auto count = static_cast<uint32_t>(mWaiting.size());
  s.Io(count);
  // The count is checked before the list is resized, so a refused one neither allocates entries
  // nor reads any.
  if (!CountFits(s, count, kStartBytes)) return;
  if constexpr (Stream::kReading) mWaiting.resize(count);
  for (ThiefStart& start : mWaiting) {
    s.Io(start.column);
    s.Io(start.row);
    s.Io(start.minute);
    s.Io(start.second);
  }
}

template void PersThiefManager::Record::ReadWrite(Orvik::BinaryReader&);
template void PersThiefManager::Record::ReadWrite(Orvik::BinaryWriter&);

void PersThiefManager::Save(Orvik::BinaryWriter& file) { SaveRecord(*this, file); }

void PersThiefManager::Load(Orvik::BinaryReader& file) { LoadRecord(*this, file); }

PersThiefManager::Record PersThiefManager::MakeRecord() const {
  return Record{mStartedCount, mRequeueTimer, mStartShelfList};
}

bool PersThiefManager::FitsRecord(const Record& r) const {
  // Update resets the timer as soon as it passes the limit, so a larger saved value can't come
  // from play.
  if (!std::isfinite(r.mRequeueTimer) || r.mRequeueTimer < 0.0f || r.mRequeueTimer > kRequeueAfter) return false;
  if (r.mWaiting.size() > mStartRecords.size()) return false;
  for (const ThiefStart& start : r.mWaiting) {
    const bool known = std::any_of(mStartRecords.begin(), mStartRecords.end(), [&](const ThiefStart& own) {
      // Only the cell is compared, since Requeue shifts the times away from the level's own.
      return own.column == start.column && own.row == start.row;
    });
    if (!known) return false;
  }
  return true;
}

void PersThiefManager::ApplyRecord(const Record& r) {
  mStartedCount = r.mStartedCount;
  mRequeueTimer = r.mRequeueTimer;
  // Replaces the whole waiting list. The level's own starts stay as they are, so later requeues
  // still have all of them.
  mStartShelfList = r.mWaiting;
}
