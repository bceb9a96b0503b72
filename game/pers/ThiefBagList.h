#pragma once
// The bags caught thieves drop, which the player clicks to collect their
// money. No thief is caught yet, so the list stays empty and draws nothing.
#include <cstdint>

#include "game/entity/Clickable.h"
#include "game/profile/SaveLoadObject.h"
#include "game/util/Blank.h"

class ThiefBagList : public Blank, public Clickable, public SaveLoadObject {
 public:
  static constexpr uint8_t kType = 137;

  // Registers for saving.
  ThiefBagList();

  void Load() override {}
  void Start() override {}
  bool Update(Real) override { return true; }
  void Draw() override {}
  void ChangeGui() override {}
  void OnPanelButton() override {}

  // The number of bags, then the bags: none yet.
  void Save(Orvik::BinaryWriter& file) override;
  void Load(Orvik::BinaryReader& file) override;

  int32_t mBagCount = 0;
};
