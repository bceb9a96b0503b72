#pragma once
// A character of the level: gardener, worker boy, fairy, thief or buyer.
// A test double until the characters land: it keeps the fields the farm
// objects read and write and walks nowhere: GoTo puts it on the target cell
// after a set time (sErrandTime, none in tests), and its owner then does the
// errand's work (Entity::RunErrand). A production building's worker (type
// 133 a boy, 134 a fairy) fetches the inputs, takes the order into work and
// brings each product out into the storehouse; it is drawn as the building's
// front while inside, else as a labelled figure where it stands. A
// gardener (type 5) sows, fetches water, waters, harvests and stores the
// crop. Neither climbs nor animates.
#include <cstdint>

#include "engine/util/Vector2.h"
#include "game/entity/Clickable.h"
#include "game/entity/TargetCell.h"
#include "game/pers/PersErrand.h"
#include "game/profile/CostInfo.h"
#include "game/profile/SaveLoadObject.h"

namespace Orvik {
class AnimatedSprite;
class Font;
}
class Entity;

class Pers : public Clickable, public SaveLoadObject {
 public:
  static constexpr uint8_t kGardener = 5;
  static constexpr uint8_t kThief = 136;
  static constexpr uint8_t kWorkerBoy = 133;
  static constexpr uint8_t kFairy = 134;
  // How long a walk takes; the game sets about a second.
  static float sErrandTime;

  // Registers with the level's save registry.
  explicit Pers(uint8_t kind);
  ~Pers() override = default;

  // Hires (true) or dismisses (false); the character stays in its list.
  void SetActive(bool on);
  void SetIJ(int column, int row);
  void GetIJ(int& column, int& row) const;
  // Busy, or still on its way.
  bool IsMoving() const { return mBusy != 0 || mErrand != PersErrand::None; }
  // False, and nothing changes, when the field knows no way there.
  bool GoTo(const TargetCell& target, uint8_t mode);
  void DoAction(int action);
  void Idle(float) {}
  // Finishes a walk whose time is up: the owner does the errand's work,
  // and a product waits while the storehouse is full.
  void Update(float dt);
  // The owner sends it walking again from where it stands (out of the door
  // with a product); false when walks take no time.
  bool WalkOn();
  const TargetCell& GetTarget() const { return mTarget; }
  uint8_t GetMode() const { return mMode; }
  void Draw();
  void DrawDream() {}
  void SetFrameIndexDream(int frame) { mDream = frame; }
  // One level up; false, with the level put back to the bought step, when
  // the step is not bought yet.
  bool Upgrade();
  // The in-level price of the next step, or of the last when none is left.
  uint16_t GetNextUpgradePrice() const;
  int GetFrameIndexDream() const { return mDream; }

  // A worker's or gardener's panel is its owner's.
  void ChangeGui() override;
  void OnPanelButton() override;
  bool OnClick() override;

  // Active, upgrade, position.
  void Save(Orvik::BinaryWriter& file) override;
  void Load(Orvik::BinaryReader& file) override;

  // The buyer's side, for the shop: units promised to it.
  uint16_t GetObjBuyCount() const { return mObjBuyCount; }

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
  // The gardener's: on its way to a job the garden gave, and sent to its
  // stand cell first.
  uint8_t mWorking = 0;
  uint8_t mReturn = 0;
  // A buyer: units promised, units wanted, what the seller handed over and
  // how fast, its number among the buyers (from 1), its character id, and
  // whether it has been served; the last action it was told to do.
  uint16_t mObjBuyCount = 0;
  int32_t mWantCount = 1;
  uint8_t mReceivedGood = 0;
  float mReceivedSpeed = 0.0f;
  uint16_t mIdBuyers = 0;
  int32_t mPersId = -1;
  uint8_t mServed = 0;
  uint8_t mServedDone = 0;
  int mLastAction = -1;

 private:
  void DrawFigure();
  void PlaceRect();
  void Arrive();
  bool IsWorker() const { return mTypeCode == kWorkerBoy || mTypeCode == kFairy; }

  PersErrand mErrand = PersErrand::None;
  float mErrandLeft = 0.0f;
  TargetCell mTarget;
  Orvik::AnimatedSprite* mFigure = nullptr;  // owned by the sprite manager
  Orvik::Font* mFont = nullptr;
  uint8_t mMode = 0;
};
