#pragma once
// A butterfly of the menu or the map: it flies from one landing spot to
// another along a wavy line, lands, sits for a while and takes off again; a
// perched one under the mouse takes off at once while its flock allows it.
// Its size follows the depth value of the spots it flies between.
#include <cstdint>
#include <string>

#include "engine/util/SafeVector.h"
#include "engine/util/Vector3.h"
#include "engine/util/Vector2.h"

namespace Orvik {
class AnimatedSprite;
class LuaObject;
}  // namespace Orvik

class FlyBody;

// The owner's butterflies (owned) and whether a perched one may be scared.
struct FlyFlock {
  Orvik::SafeVector<FlyBody*> mBodies{"FlyBody"};
  uint8_t mScaringAllowed = 1;
};

class FlyBody {
 public:
  static constexpr uint32_t kFlying = 0;
  static constexpr uint32_t kLanding = 1;
  static constexpr uint32_t kPerched = 2;
  static constexpr uint32_t kTakingOff = 3;

  explicit FlyBody(FlyFlock* flock);

  // The sprite and the flight values of a butterfly table; false (no frame
  // lists read) when its sprite has no frames.
  bool Load(const Orvik::LuaObject& table);
  // Spots of "List2"; a repeated x, y is dropped.
  void LoadSpots(const Orvik::LuaObject& table);
  bool HasSpot(float x, float y, float z) const;
  // False when it has no spots.
  bool Update(float dt);

  bool NextState();
  void UpdatePosition();
  void UpdateFrame();
  bool ChooseNextSpot(bool reset);
  bool IsUnderMouse() const;

  FlyFlock* mFlock = nullptr;
  Orvik::AnimatedSprite* mSprite = nullptr;  // the sprite manager owns it
  uint16_t mFrame = 0;
  float mBaseScale = 1.0f;
  float mScale = 1.0f;
  Orvik::SafeVector<Orvik::Vector3> mSpots{"Vector3"};
  Orvik::SafeVector<uint16_t> mFlyFrames{"uint16_t"};
  Orvik::SafeVector<uint16_t> mLandFrames{"uint16_t"};
  Orvik::SafeVector<uint16_t> mSitFrames{"uint16_t"};
  Orvik::SafeVector<uint16_t> mOffFrames{"uint16_t"};
  uint32_t mState = kFlying;
  uint16_t mCurSpot = 0;
  uint16_t mNextSpot = 0;
  float mStateTime = 0.0f;
  float mStateDuration = 0.0f;
  float mX = 0.0f;
  float mY = 0.0f;
  float mLandingHeight = 20.0f;
  float mSpeed = 0.0f;
  float mAmplitude = 0.0f;
  float mFrequency = 0.0f;
  float mBaseFrequency = 2.0f;
};

// Adds a butterfly read from the two tables of a file and restarts every
// butterfly of the flock. A butterfly without frames or without spots is
// not added; false then.
bool AddFlyBody(FlyFlock& flock, const std::string& file, const std::string& bodyTable,
                const std::string& spotTable, float baseScale);
void DrawFlyBodies(FlyFlock& flock);
void DeleteFlyBodies(FlyFlock& flock);
