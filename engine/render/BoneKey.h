#pragma once
// One bone's pose in one key frame of an animation.
#include <cstdint>

namespace Orvik {

struct BoneKey {
  uint8_t mFlipV = 0;
  uint8_t mFlipH = 0;
  float mScaleX = 0.0f;
  float mScaleY = 0.0f;
  float mX = 0.0f;
  float mY = 0.0f;
  float mFrame = 0.0f;
  float mAngle = 0.0f;
  float mZ = 0.0f;
};

}  // namespace Orvik
