#pragma once
// One particle of an emitter's pool. Pool particles start all zero and white.
#include "engine/util/Colour.h"
#include "engine/util/Vector2.h"

namespace Orvik {

struct Particle {
  Vector2 mPos;
  float mLife = 0.0f;  // seconds left
  Vector2 mVelocity;
  Vector2 mAcceleration;
  Vector2 mSize;  // scale factors
  float mSizeKeyRate = 0.0f;
  float mSizeKeyPos = 0.0f;
  Colour mColour{1.0f, 1.0f, 1.0f, 1.0f};
  float mColourKeyRate = 0.0f;
  float mColourKeyPos = 0.0f;
  float mRotation = 0.0f;  // radians
  float mSpinSpeed = 0.0f;
  float mFrame = 0.0f;
  float mFrameSpeed = 0.0f;
};

}  // namespace Orvik
