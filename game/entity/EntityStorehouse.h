#pragma once
// The storehouse: the goods the workers bring wait here in twelve cells,
// three columns by four rows, one row more open per upgrade level.
// A stand-in until its own issue lands: it keeps what the level loader
// sets, places, opens, animates, draws and saves its cells, and is its own
// target cell. No house, panel, flag or theft yet. With VERDALIA_DEBUG=1
// the developer key B buys a good into it.
#include <cstdint>

#include "game/entity/Entity.h"
#include "game/entity/StoreCellManager.h"

class EntityStorehouse : public Entity {
 public:
  static constexpr int32_t kColumns = 3;
  static constexpr int32_t kRows = 4;

  EntityStorehouse();

  void Load() override;
  // Each level starts the storehouse at level 0.
  void Start() override;
  bool Update(Real eltime) override;
  void Draw() override;
  void ChangeGui() override {}
  void OnPanelButton() override {}

  // Opens the rows of the upgrade level: cell i while i < 3 x (level + 1).
  void UpdateUsable();
  // The developer's purchase: the lowest good the storehouse window offers
  // in this level, paid at its purchase price, rises into a free cell.
  // False, and nothing paid, without an offer, a free cell or the money.
  bool BuyOfferedGood();
  static constexpr int kKeyBuyGood = 'B';

  // Cell i's place: three columns 34.5 pixels apart, rows 33 apart.
  void PlaceCells();

  // The cell record alone: the storehouse's own part is not saved.
  void Save(Orvik::BinaryWriter& file) override;
  void Load(Orvik::BinaryReader& file) override;
  using Entity::Load;

  StoreCellManager mCells;
  uint8_t mFull = 0;  // no open cell is free
};
