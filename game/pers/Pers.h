#pragma once
// A character of the level: gardener, worker boy, fairy, thief or buyer.
// A test double until the characters land: it keeps the fields the farm
// objects read and write and walks nowhere: GoTo puts it on the target cell
// after a set time (sErrandTime, none in tests), when it does its errand.
// A production building's worker (type 133 a boy, 134 a fairy) fetches the
// inputs from the storehouse, takes the order into work, drops the inputs
// at the door and brings each product out into the storehouse. It draws
// the building's front while it stands at the door, else a labelled
// figure where it stands.
// A gardener (type 5) does its errand at once when it arrives: at an empty
// bed it sows the garden's first seed order, at a well it takes a bucket and
// waters the dry bed, at a ripe bed it harvests, at the storehouse it
// stores the crop. It neither climbs nor animates.
#include <cstdint>

#include "engine/util/Vector2.h"
#include "game/entity/Clickable.h"
#include "game/entity/TargetCell.h"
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
  bool IsMoving() const { return mBusy != 0 || mErrand != Errand::None; }
  // False, and nothing changes, when the field knows no way there.
  bool GoTo(const TargetCell& target, uint8_t mode);
  void DoAction(int action);
  void Idle(float) {}
  // Finishes a walk whose time is up; a product waits while the storehouse
  // is full.
  void Update(float dt);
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
  enum class Errand : uint8_t { None, Walk, Store, Door, Product, Garden };
  void DrawFigure();
  void PlaceRect();
  void Arrive();
  void FetchInputs();
  void EnterDoor();
  bool StoreProduct();
  void GardenErrand();

  Errand mErrand = Errand::None;
  float mErrandLeft = 0.0f;
  TargetCell mTarget;
  Orvik::AnimatedSprite* mFigure = nullptr;  // owned by the sprite manager
  Orvik::Font* mFont = nullptr;
  uint8_t mMode = 0;
};
