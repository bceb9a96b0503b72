#pragma once
// A character of the level: gardener, worker boy, fairy, thief or buyer.
// A test double until the characters land: it keeps the fields the farm
// objects read and write, walks nowhere (GoTo puts it on the target cell at
// once), ends its errands in the same call and draws nothing.
#include <cstdint>

#include "engine/util/Vector2.h"
#include "game/entity/Clickable.h"
#include "game/entity/TargetCell.h"
#include "game/profile/CostInfo.h"
#include "game/profile/SaveLoadObject.h"

class Entity;

class Pers : public Clickable, public SaveLoadObject {
 public:
  static constexpr uint8_t kGardener = 5;
  static constexpr uint8_t kThief = 136;

  // Registers with the level's save registry.
  explicit Pers(uint8_t kind);
  ~Pers() override = default;

  // Hires (true) or dismisses (false); the character stays in its list.
  void SetActive(bool on);
  void SetIJ(int column, int row);
  void GetIJ(int& column, int& row) const;
  bool IsMoving() const { return mBusy != 0; }
  // False, and nothing changes, when the field knows no way there.
  bool GoTo(const TargetCell& target, uint8_t mode);
  void DoAction(int action);
  void Idle(float) {}
  void DrawDream() {}
  void SetFrameIndexDream(int frame) { mDream = frame; }
  int GetFrameIndexDream() const { return mDream; }

  // A worker's or gardener's panel is its owner's.
  void ChangeGui() override;
  void OnPanelButton() override;
  bool OnClick() override;

  // Active, upgrade, position.
  void Save(Orvik::BinaryWriter& file) override;
  void Load(Orvik::BinaryReader& file) override;

  uint8_t mKind;
  uint8_t mActive = 0;
  Entity* mOwner = nullptr;
  uint8_t mBusy = 0;
  uint8_t mCarried = 0;
  uint8_t mFirstVisit = 0;
  uint16_t mUpgrade = 0;
  CostInfo mCost;
  Orvik::Vector2 mPos;
  int mDream = -1;
};
