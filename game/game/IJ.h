#pragma once
// A cell of the play field: column 0..15 from the left, row 0..25 from the top.
#include <cstdint>

struct IJ {
  int32_t i = 0;
  int32_t j = 0;

  friend bool operator==(const IJ&, const IJ&) = default;
};
