/*
 * Clamps a step to both mLastStep and the list's end; no steps give 0.
 */
#include "game/records/CostInfo.h"

#include <algorithm>

uint16_t CostInfo::GetValue(uint16_t step) const {
  if (mSteps.empty()) return 0;
  const std::size_t index = std::min<std::size_t>({step, mLastStep, mSteps.size() - 1});
  return static_cast<uint16_t>(mSteps[index].mLevelValue);
}
