#pragma once
// The cost record of one kind: its steps with their map-shop prices and
// in-level values, and how far the player has bought it.
#include <cstdint>
#include <vector>

struct CostStep {
  int32_t mShopPrice = 0;
  int32_t mLevelValue = 0;
};

class CostInfo {
 public:
  CostInfo() = default;
  CostInfo(uint16_t lastStep, uint16_t unlockLevel, uint8_t bought, std::vector<CostStep> steps)
      : mLastStep(lastStep), mSteps(std::move(steps)), mUnlockLevel(unlockLevel), mBought(bought) {}

  // The in-level value of the step, the last step's for a step past it.
  uint16_t GetValue(uint16_t step) const;

  uint16_t mLastStep = 0;
  uint16_t mBoughtStep = 0;
  std::vector<CostStep> mSteps;
  uint16_t mUnlockLevel = 0;
  uint8_t mBought = 0;
};
