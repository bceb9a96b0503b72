#pragma once
// One bone of a skeleton: an animated sprite (a body part) hung at an offset
// from its parent, turned, scaled and mirrored. The skeleton owns every
// bone; a bone owns its sprite and gives it back to the sprite manager.
#include <cstdint>
#include <map>
#include <string>

#include "engine/util/Vector2.h"

namespace Orvik {

class AnimatedSprite;

class Bone {
 public:
  Bone() = default;
  virtual ~Bone();
  Bone(const Bone&) = delete;
  Bone& operator=(const Bone&) = delete;

  // The world position from the parent's: the local offset scaled, each
  // axis negated by its flip, turned by this bone's own angle. The root
  // keeps the position it was given. Children follow in name order.
  void Update(bool recursive);
  // The sprite (its frame when it has frames) at the world position.
  void Draw();

  Bone* mParent = nullptr;
  std::map<std::string, Bone*> mChildren;
  std::string mName;
  AnimatedSprite* mSprite = nullptr;
  Vector2 mWorldPos;
  Vector2 mLocalPos;
  Vector2 mRotCentre;  // the sprite's centre relative to the pivot
  Vector2 mScale{1.0f, 1.0f};
  float mAngle = 0.0f;
  float mFrame = 0.0f;
  float mZ = 0.0f;  // larger is further back, drawn earlier
  uint8_t mFlipV = 0;
  uint8_t mFlipH = 0;
};

}  // namespace Orvik
