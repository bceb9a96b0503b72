#pragma once
// The level's thieves, the places they rob and when they come out. Each
// start record is a bush on the field with the minute and second of the
// level clock its thief comes out; once every record is used and the list
// has stayed empty a while, all of them wait again, shifted by the clock,
// so caught thieves come back later.
#include <cstdint>
#include <list>

#include "engine/util/SafeVector.h"
#include "game/records/SaveLoadObject.h"

class Entity;
class PersRunThief;

class PersThiefManager : public SaveLoadObject {
 public:
  // One place to rob: side 0 the whole object, 1 and 2 the shop's left
  // and right shelves.
  struct ThiefPath {
    Entity* entity = nullptr;  // the entity manager's
    uint8_t side = 0;
  };
  struct ThiefStart {
    int32_t column = 0;
    int32_t row = 0;
    uint8_t minute = 0;
    uint8_t second = 0;
    bool operator==(const ThiefStart&) const = default;
  };

  // The records wait again once the list has been empty this long.
  static constexpr float kRequeueAfter = 17.0f;
  // A record past this minute keeps it.
  static constexpr uint32_t kLastMinute = 255;
  // Developer key: the next waiting record starts now.
  static constexpr int kKeyStartNext = 'T';

  // Registers for saving.
  PersThiefManager();

  void AddThief(PersRunThief* thief);
  // The shop twice, its left shelf then its right; anything else once.
  void AddTarget(Entity* entity);
  // Records the start and puts its bush on the field (the next entity id,
  // kind 155), which is a place to rob too.
  void AddStartShelf(int32_t column, int32_t row, uint8_t minute, uint8_t second);
  // Frees the cell below each start on the field's object grid.
  void ClearStartCells();
  // False when another thief on the field stands or steals on his cell.
  bool CanSteal(const PersRunThief& thief) const;
  // The start clock, with the level clock's minutes (not wrapped at the
  // hour) and seconds: the first waiting record whose time has passed
  // starts the first thief off the field, or is dropped when all are out;
  // one a call.
  void Update(uint32_t minutes, uint32_t seconds, float dt);
  // Some thief is coming out of his bush.
  bool IsThiefInBush() const;
  // The first waiting record starts at once.
  void StartNext();

  // The started count, the requeue timer and the waiting records. The
  // records must be the level's own starts, the timer a time before the
  // requeue, and nothing is applied unless all holds.
  struct Record {
    uint32_t mStartedCount = 0;
    float mRequeueTimer = 0.0f;
    std::list<ThiefStart> mWaiting;

    template <class Stream>
    void ReadWrite(Stream& s);
  };
  void Save(Orvik::BinaryWriter& file) override;
  void Load(Orvik::BinaryReader& file) override;
  Record MakeRecord() const;
  bool FitsRecord(const Record& record) const;
  void ApplyRecord(const Record& record);

  Orvik::SafeVector<ThiefPath> mTargets{"PersThiefManager::mTargets"};
  // What the thieves draw from; a copy of the targets whenever found empty.
  Orvik::SafeVector<ThiefPath> mTargetPool{"PersThiefManager::mTargetPool"};
  Orvik::SafeVector<PersRunThief*> mThieves{"PersThiefManager::mThieves"};  // the character manager's
  std::list<ThiefStart> mStartShelfList;
  std::list<ThiefStart> mStartRecords;
  uint32_t mStartedCount = 0;
  float mRequeueTimer = 0.0f;

 private:
  void Requeue(uint32_t minutes, uint32_t seconds);
  // The first thief off the field comes out at the record's cell; the
  // record is used either way.
  void Start(std::list<ThiefStart>::iterator record);
};
