#pragma once
// A farm object on the field: a scene object the entity manager runs, a
// clickable the level hit-tests, a production queue and a saved record.
// The base keeps the object's cell, kind, upgrade level, cost record,
// worker and run-time id.
#include <cstdint>

#include "engine/util/Vector2.h"
#include "game/entity/Clickable.h"
#include "game/entity/EntityTask.h"
#include "game/entity/TargetCell.h"
#include "game/main/Blank.h"
#include "game/profile/CostInfo.h"
#include "game/profile/SaveLoadObject.h"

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
  virtual bool NothingToSteal(uint8_t side, int32_t column, int32_t row);
  virtual bool Steal(uint8_t side, int32_t column, int32_t row);
  virtual bool GetTargetCell(TargetCell* out, uint8_t mode);
  virtual void DrawHintArrow() {}
  virtual void DrawFront() {}

  // Selectable, type, orders, capacity, upgrade, door side, worker inside.
  void Save(Orvik::BinaryWriter& file) override;
  // A record that does not fit the object as the level file built it (an
  // order count past the capacity, another type, an upgrade never reachable)
  // fails the reader and changes nothing.
  void Load(Orvik::BinaryReader& file) override;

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
