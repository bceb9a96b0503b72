#pragma once
// What the level in play keeps beside its objects: its number, money, goals,
// cup times, clock, whether every goal is met, its background and the kinds
// of buyers it uses. Built right after the level's save registry, so its
// record comes first in a level save.
#include <cstdint>

#include "engine/util/SafeVector.h"
#include "engine/util/Singleton.h"
#include "game/records/SaveLoadObject.h"

class LevelTaskInfo : public SaveLoadObject, public Orvik::Singleton<LevelTaskInfo> {
 public:
  struct Obj {
    uint8_t good = 0;  // a good code, or GOOD_MONEY
    int32_t target = 0;
    int32_t remaining = 0;
  };

  // Registers with the level's save registry when there is one.
  LevelTaskInfo();
  ~LevelTaskInfo() override;

  // Money before every other good, then by good; equal goods keep order.
  static bool GoalLess(const Obj* a, const Obj* b);

  void AddGoal(int32_t amount, uint8_t good);
  void Clear();
  void UpdateTask(int32_t amount, uint8_t good);
  // Every gain and spending of the level's money goes through here: the
  // money goal follows and the selected object's panel is refreshed, once.
  // False, and nothing changes, when the money would go below zero or past
  // what it can hold.
  bool AddMoney(int32_t delta);
  // A payment; false, and nothing changes, when the money does not cover it.
  bool Spend(int64_t price);
  // The shop's takings for units of a good: the money, then each unit counts
  // for the good's goals, and a crop counts for the achievements and the
  // rival's counter. Takings past what the money can hold are not kept; the
  // rest counts all the same.
  void AddSale(uint8_t good, uint32_t units, int64_t price);

  // Money, two spare bytes, level time: 10 bytes. Money never goes below
  // zero and the clock never runs backwards: a record that says otherwise
  // is from another layout or damaged, fails the reader and changes nothing.
  struct Record {
    int32_t mMoney = 0;
    uint8_t mSpare1 = 0;
    uint8_t mSpare2 = 0;
    float mTime = 0.0f;

    template <class Stream>
    void ReadWrite(Stream& s);
  };
  void Save(Orvik::BinaryWriter& file) override;
  void Load(Orvik::BinaryReader& file) override;
  Record MakeRecord() const;
  bool FitsRecord(const Record& record) const;
  void ApplyRecord(const Record& record);

  uint16_t mLevel = 0;
  Orvik::SafeVector<Obj*> mGoals;  // owned
  Orvik::SafeVector<uint8_t> mBuyerKinds;
  uint8_t mGoldMinutes = 0;
  uint8_t mGoldSeconds = 0;
  uint8_t mSilverMinutes = 0;
  uint8_t mSilverSeconds = 0;
  int32_t mMoney = 0;
  uint8_t mSpare1 = 0;
  uint8_t mSpare2 = 0;
  float mTime = 0.0f;
  uint8_t mComplete = 0;
  uint32_t mBackgroundType = 0;
};

LevelTaskInfo* _GetLevelTaskInfo();
