#pragma once
// What the field asks of the character manager: whether an active character
// other than `except` stands on a cell. The level hands the field its
// character manager through this.
#include <cstdint>

class Pers;

class CellOccupancy {
 public:
  virtual ~CellOccupancy() = default;
  virtual bool IsCellOccupied(int32_t column, int32_t row, Pers* except) const = 0;
};
