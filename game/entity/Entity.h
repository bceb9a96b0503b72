#pragma once
// A farm object on the field: a scene object the entity manager runs, a
// clickable the level hit-tests, a production queue and a saved record.
// The base keeps the object's cell, kind, upgrade level, cost record,
// worker and run-time id.
#include <cstdint>
#include <vector>

#include "engine/util/Vector2.h"
#include "game/entity/Clickable.h"
#include "game/entity/EntityTask.h"
#include "game/entity/TargetCell.h"
#include "game/records/CostInfo.h"
#include "game/records/SaveLoadObject.h"
#include "game/util/Blank.h"

namespace Orvik {
class GuiButton;
}
class Pers;

class Entity : public Blank, public Clickable, public EntityTask, public SaveLoadObject {
 public:
  static constexpr uint8_t kNoDoorSide = 255;

  // Registers with the level's save registry: the order of construction is
  // the order of the records in a level save.
  Entity();
  ~Entity() override;

  void Load() override {}
  void Start() override { mUpgrade = 0; }
  bool Update(Real eltime) override = 0;
  void Draw() override = 0;

  // Unchecked: the level file's code carries the level.
  virtual void SetCurrentUpgrade(uint16_t level) { mUpgrade = level; }
  // One step up, as far as the map shop has opened; plays "upgrade". It
  // neither pays nor refreshes the panel: the caller does.
  virtual bool Upgrade();
  virtual bool NothingToSteal(uint8_t side, int32_t column, int32_t row);
  virtual bool Steal(uint8_t side, int32_t column, int32_t row);
  virtual bool GetTargetCell(TargetCell* out, uint8_t mode);
  virtual void DrawHintArrow() {}
  virtual void DrawFront() {}

  // The upgrade button of an object's panel: the top glyph at the last
  // step, locked past the step bought in the map shop, else the price,
  // disabled while the level's money is short of it.
  static void SetUpgradeButton(const Entity& entity, uint16_t price, Orvik::GuiButton& button);
  // The kind's cost record into mCost; logs "Don't find cost" without one.
  bool TakeCost(uint8_t kind);

  // The base record, first in a farm object's own: selectable, type,
  // orders, capacity, upgrade, door side, worker inside. Each object's
  // record holds it and is read whole, checked whole, then applied.
  struct Record {
    uint8_t mSelectable = 0;
    uint8_t mType = 0;
    std::vector<uint8_t> mOrders;
    uint8_t mCapacity = 0;
    uint16_t mUpgrade = 0;
    uint8_t mDoorSide = kNoDoorSide;
    uint8_t mWorkerInside = 0;

    // An order count past kMaxOrders fails the reader before any order is
    // kept.
    template <class Stream>
    void ReadWrite(Stream& s);
    bool operator==(const Record&) const = default;
  };
  void Save(Orvik::BinaryWriter& file) override;
  // A record that does not fit the object as the level file built it (an
  // order count past the capacity, another type or door side, an upgrade
  // past the kind's steps) fails the reader and changes nothing.
  void Load(Orvik::BinaryReader& file) override;
  Record MakeRecord() const;
  // typeFits replaces the rule that the type is the built kind.
  bool FitsRecord(const Record& record, bool (*typeFits)(uint8_t type) = nullptr) const;
  // All but the type and the door side: the check found them equal to the
  // object's, or the owner applies its own type rule.
  void ApplyRecord(const Record& record);

  CostInfo mCost;
  uint16_t mUpgrade = 0;
  Orvik::Vector2 mPos;
  int32_t mCol = 0;
  int32_t mRow = 0;
  Pers* mWorker = nullptr;
  uint8_t mDoorSide = kNoDoorSide;
  uint8_t mWorkerInside = 0;
  int32_t mId = 0;
};
