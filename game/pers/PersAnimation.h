#pragma once
// A character animation: the key frames of a set's animation, or, as a
// player's play state, the time played, the key frame last applied and the
// mirror flag.
#include <cstdint>

#include "engine/render/Animation.h"
#include "engine/util/Vector2.h"

namespace Orvik {
class Skeleton;
}

class PersAnimation : public Orvik::Animation {
 public:
  // Advances the state by dt and poses the skeleton between the key frame
  // reached and the next; the root hangs from the owner's position. Returns
  // the key frame reached (0 without key frames or skeleton).
  uint16_t Apply(PersAnimation& state, Orvik::Vector2* owner, Orvik::Skeleton* skeleton, float dt) const;

  float mPlayTime = 0.0f;
  uint16_t mLastIndex = 0;
  uint8_t mMirror = 0;
};
