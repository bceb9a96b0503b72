#pragma once
// One cell of a storehouse's or a shop shelf's grid: at most one unit of one
// good, and where that unit is in its arriving or leaving animation.
#include <cstdint>

#include "engine/util/Vector2.h"

class StoreCell {
 public:
  // A unit counts as present unless it is leaving.
  bool IsReady() const { return mRate >= 0.0f; }
  bool IsMoving() const { return mRate != 0.0f; }
  // Gone at once: no good, no reservation, no animation.
  void Clear();

  uint8_t mGood = 0;
  Orvik::Vector2 mCellPos;
  float mProgress = 0.0f;  // 0 outside the cell .. the manager's mAnimLength in place
  float mRate = 0.0f;      // +1 arriving, -1 leaving, 0 at rest
  uint8_t mUsable = 1;     // the owner opens cells by its upgrade level
  uint16_t mReservedBy = 0;  // the buyer the unit is promised to, 0 for none
};
