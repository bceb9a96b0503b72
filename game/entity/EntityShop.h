#pragma once
// The shop: a stall with a counter, two shelf halves of two columns by three
// rows, and the seller behind the counter. The player upgrades the stall
// (the seller's speed) and each half (its open rows); buyers are promised
// shelf units that no other buyer can take; thieves take from a half.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/util/Rect.h"
#include "engine/util/Vector2.h"
#include "game/entity/Entity.h"
#include "game/entity/StoreCellManager.h"
#include "game/pers/PersAnimatedManager.h"
#include "game/records/CostInfo.h"

namespace Orvik {
class AnimatedSprite;
}  // namespace Orvik
class CorrectionDataTable;
class Pers;

class EntityShop : public Entity {
 public:
  static constexpr int32_t kColumns = 4;
  static constexpr int32_t kRows = 3;
  static constexpr uint8_t kNoBuyer = 255;
  static constexpr int32_t kStates = 15;
  static constexpr int32_t kSellerSet = 154;
  static constexpr const char* kSellerFile = "voskanilist.lua";
  // The seller's speed by stall level.
  static constexpr std::array<float, 5> kSellerSpeeds = {1.0f, 1.4f, 1.6f, 1.8f, 2.0f};
  // The seller's animations: the idle cycle, the walks, the hand-over and
  // the blush.
  static bool IsSellerAnimation(const std::string& name);

  EntityShop();
  ~EntityShop() override;
  EntityShop(const EntityShop&) = delete;
  EntityShop& operator=(const EntityShop&) = delete;

  void Load() override;
  // The stall starts each level at level 0; a continued level gets the
  // level whose seller speed the record holds.
  void Start() override;
  bool Update(Real eltime) override;
  void Draw() override;

  // The stall: the seller grows faster.
  bool Upgrade() override;
  // False while the seller serves; side 1 the left half, else the right.
  bool NothingToSteal(uint8_t side, int32_t column, int32_t row) override;
  bool Steal(uint8_t side, int32_t column, int32_t row) override;
  // Mode 0 the counter, 51 and 52 a thief at the left or right shelves.
  bool GetTargetCell(TargetCell* out, uint8_t mode) override;

  // Zones: 2 the left box, 3 the right box (once bought), 1 the stall.
  bool HitTest(const Orvik::Vector2& point) override;
  bool OnClick() override;
  void ChangeGui() override;
  void OnPanelButton() override;
  bool OnPanelElement(const std::string& name);
  // The price of the next step of the stall (zone 1) or a half (2, 3).
  uint16_t GetUpgradePrice(int32_t zone) const;

  // One row more for a half, up to its record's last step.
  bool UpgradeLeftShelves();
  bool UpgradeRightShelves();
  // Left cell i open while i < 4 x (level + 1); right cells likewise, only
  // while the right shelves are bought.
  void UpdateShelfUsable();
  bool RightShelvesBought() const { return mRightCost.mBought == 1; }
  static bool IsLeftCell(std::size_t index) { return index % kColumns < kColumns / 2; }
  bool IsLeftSideEmpty() const;
  bool IsRightSideEmpty() const;
  bool StealFromLeft(Orvik::Vector2& position);
  bool StealFromRight(Orvik::Vector2& position);

  // ---- buyers and their reservations ----
  // Whether no ready, open, unpromised unit is left.
  bool IsSoldOut() const;
  // A buyer without a wish gets one and its units; one with a wish gets
  // the rest of its units where free. True when it holds any (a new wish)
  // or all it wants (a top-up).
  bool UpdateDreamBuyers(Pers* buyer, uint16_t idBuyers, bool advanceStart);
  // At the counter: the top-up, and a buyer left with nothing takes the
  // first ready unit of its wish, promised or not.
  bool RecalcStandBuyers(Pers* buyer, uint8_t idBuyers);
  // Every unit promised to the buyer is free again.
  void ReleaseBuyer(uint16_t idBuyers);
  uint32_t CountReservedLeft(uint16_t idBuyers) const;
  uint32_t CountReservedRight(uint16_t idBuyers) const;
  // 0 none left, 2 more on the right, else 1.
  uint8_t ChooseSide(uint8_t idBuyers) const;
  uint32_t PickReservedLeft(uint8_t idBuyers);
  uint32_t PickReservedRight(uint8_t idBuyers);

  // ---- the seller and the sale ----
  // One step of the seller: a buyer at the counter (while not busy), or
  // null at the end of each of the seller's animations. True when it
  // refused the buyer or started the hand-over or the blush.
  bool GoVosk(Pers* buyer, uint8_t idBuyers);
  // The sale of the units picked: money, goals, coin, sound, achievements
  // and the rival's counter.
  void PaySale();
  void DrawSeller();
  // The seller's current animation; empty without a player.
  std::string GetSellerAnimation() const;
  void SetSellerAnimation(const std::string& name);

  // Shelf levels, seller, cells, the seller's animation, the served
  // buyer's character id; no base part. A record this shop cannot hold
  // fails the reader and changes nothing.
  struct Record {
    uint16_t mLeftShelfLevel = 0;
    uint16_t mRightShelfLevel = 0;
    int32_t mSellerState = 0;
    uint32_t mPickedCount = 0;
    uint8_t mServedBuyerId = 0;
    uint8_t mBusy = 0;
    uint8_t mSaleGood = 0;
    float mSellerSpeed = 0.0f;
    uint32_t mIStartFindCellToBuyers = 0;
    StoreCellManager::Record mCells;
    PersAnimatedManager::Record mSeller;
    int32_t mServedPersId = -1;

    template <class Stream>
    void ReadWrite(Stream& s);
  };
  void Save(Orvik::BinaryWriter& file) override;
  void Load(Orvik::BinaryReader& file) override;
  using Entity::Load;
  Record MakeRecord() const;
  bool FitsRecord(const Record& record) const;
  void ApplyRecord(const Record& record);

  StoreCellManager mCells;
  Orvik::AnimatedSprite* mShop = nullptr;  // the sprite manager owns the sprites
  Orvik::AnimatedSprite* mBack = nullptr;
  Orvik::AnimatedSprite* mBox = nullptr;
  Orvik::AnimatedSprite* mLock = nullptr;
  Orvik::AnimatedSprite* mFoundation = nullptr;
  std::array<Orvik::Vector2, 5> mShopOffsets{};
  std::array<Orvik::Vector2, 5> mBackOffsets{};
  Orvik::Vector2 mBoxOffsetLeft;
  Orvik::Vector2 mBoxOffsetRight;
  CostInfo mLeftCost;
  CostInfo mRightCost;
  uint16_t mLeftShelfLevel = 0;
  uint16_t mRightShelfLevel = 0;

  // The seller.
  Orvik::Vector2 mSellerPos;
  int32_t mSellerState = 5;
  uint32_t mPickedCount = 0;
  uint8_t mServedBuyerId = kNoBuyer;
  Pers* mServedBuyer = nullptr;
  uint8_t mBusy = 0;
  uint8_t mSaleGood = 0;
  int32_t mCarryBone = -1;
  float mSellerSpeed = 1.0f;
  std::unique_ptr<CorrectionDataTable> mSellerCorrection;
  std::unique_ptr<PersAnimatedManager> mSeller;
  bool mNoCarryBoneLogged = false;

  uint32_t mIStartFindCellToBuyers = 0;

 private:
  // A seller's animation a record may name: the set's, or with no player
  // one of the seller's own; no name at all too.
  bool KnowsSellerAnimation(const std::string& name) const;
  bool StealFrom(bool left, Orvik::Vector2& position);
  uint32_t CountReserved(bool left, uint16_t idBuyers) const;
  uint32_t PickReserved(bool left, uint8_t idBuyers);
  void DrawHalf(bool left, bool glow);
  void PlaceCells();
};
