#pragma once
// The storehouse: the goods the workers bring wait here in twelve cells,
// three columns by four rows, one row more open per upgrade level. Its
// flag opens the storehouse window; thieves take from it. With
// VERDALIA_DEBUG=1 the developer key B buys a good into it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/util/Rect.h"
#include "game/entity/Entity.h"
#include "game/entity/StoreCellManager.h"

namespace Orvik {
class AnimatedSprite;
class GuiButton;
class Sprite;
}  // namespace Orvik
class AniMeshContainer;

class EntityStorehouse : public Entity {
 public:
  static constexpr int32_t kColumns = 3;
  static constexpr int32_t kRows = 4;

  EntityStorehouse();
  ~EntityStorehouse() override;
  EntityStorehouse(const EntityStorehouse&) = delete;
  EntityStorehouse& operator=(const EntityStorehouse&) = delete;

  void Load() override;
  // Each level starts the storehouse at level 0; a continued level gets its
  // level back from the record afterwards.
  void Start() override;
  bool Update(Real eltime) override;
  void Draw() override;

  bool Upgrade() override;
  bool NothingToSteal(uint8_t side, int32_t column, int32_t row) override;
  bool Steal(uint8_t side, int32_t column, int32_t row) override;
  // Mode 50 (a thief) stands beside the house on its flag's far side.
  bool GetTargetCell(TargetCell* out, uint8_t mode) override;

  bool HitTest(const Orvik::Vector2& point) override;
  // The flag opens the window and selects nothing; the house selects it.
  bool OnClick() override;
  void ChangeGui() override;
  void OnPanelButton() override;
  // What a click on the named panel element does; false when nothing did.
  bool OnPanelElement(const std::string& name);
  // The price of the next level: 400, 800 and 2000 for levels 0, 1 and 2.
  uint16_t GetUpgradePrice() const;

  // Opens the rows of the upgrade level: cell i while i < 3 x (level + 1).
  void UpdateUsable();
  // The developer's purchase: the goods the storehouse window offers in
  // this level, lowest first and one after another, each paid at its
  // purchase price, rise into a free cell. False, and nothing paid or
  // passed over, without an offer, a free cell or the money.
  bool BuyOfferedGood();
  static constexpr int kKeyBuyGood = 'B';

  // Cell i's place: three columns 34.5 pixels apart, rows 33 apart.
  void PlaceCells();

  // The cell record alone. Reading it back also gives back the level the
  // player paid for: its open rows minus one. Open cells that are not one
  // to four whole rows from the top fail the reader.
  struct Record {
    StoreCellManager::Record mCells;

    template <class Stream>
    void ReadWrite(Stream& s) {
      mCells.ReadWrite(s);
    }
  };
  void Save(Orvik::BinaryWriter& file) override;
  void Load(Orvik::BinaryReader& file) override;
  using Entity::Load;
  Record MakeRecord() const;
  bool FitsRecord(const Record& record) const;
  void ApplyRecord(const Record& record);

  // The flag's swing: each level's storehouse starts it at rest, so what an
  // earlier level left takes no chance from this one's random stream.
  struct FlagSwing {
    uint8_t kind = 0;  // 0 still, 1 from frame 0, 2 from frame 10
    float frame = 0.0f;
    float timer = 0.0f;
  };
  FlagSwing mSwing;

  StoreCellManager mCells;
  Orvik::Sprite* mHouse = nullptr;  // the sprite manager owns the sprites
  Orvik::AnimatedSprite* mFoundation = nullptr;
  Orvik::AnimatedSprite* mRoof = nullptr;
  Orvik::AnimatedSprite* mPillar = nullptr;
  Orvik::AnimatedSprite* mFlag = nullptr;
  Orvik::AnimatedSprite* mLock = nullptr;
  uint8_t mMirrored = 0;
  Orvik::Rect mFlagRect;
  AniMeshContainer* mHintArrow = nullptr;  // owned
  uint8_t mFull = 0;  // no open cell is free
  std::size_t mBuyTurn = 0;  // the developer's next purchase among the offers

 private:
  // The flag's swing moves on by a step of the level's time.
  void SwingFlag(float dt);
  void DrawPillarAndFlag(bool glow);
};
