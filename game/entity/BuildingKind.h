#pragma once
// What a production building's kind decides: the name of its files and
// hints, its products and inputs, its pictures on the HUD, the board and
// the progress panel, its work table and where its upgrade effect goes.
// Eleven kinds share the building; the table's order is the product code's
// (1 to 11).
#include <cstdint>
#include <optional>

struct BuildingKind {
  // The kind of a type code, or null.
  static const BuildingKind* Find(uint8_t type);
  // 1 to 11.
  uint16_t ProductCode() const;
  // The upgrade effect's x offset from the building, by door side (0 the
  // door on the right, 1 on the left); none for a door side the level did
  // not give, nor for OilB at level 0.
  std::optional<float> UpgradeEffectX(uint8_t doorSide, uint16_t upgrade) const;

  uint8_t type;
  const char* name;       // of its files
  const char* hintName;   // of its hints
  uint8_t firstProduct;   // orders of 1, 2 and 3 units follow on
  uint8_t boyInput;
  uint8_t fairyInputs[2];
  uint8_t panelIconBase;
  uint8_t boardPicture;
  uint8_t orderIconBase;
  uint8_t progressIconBase;  // the product's icon over the progress bar
  uint8_t inputIcon;         // the input's icon under it
  uint8_t dreamIcon;         // the worker's thought of a missing input
  uint8_t table;             // work table 1 or 2
  float upgradeEffectX[2];   // by door side
};
