/*
 * Computes frame positions and track clocks without keeping any state: the caller owns the
 * position, time and direction and passes them in on each update.
 */
#include "engine/render/AnimationTiming.h"

#include <cmath>

namespace Orvik {

float AdvanceFramePosition(float position, float speed, float dt, std::size_t count, bool loop) {
  if (count == 0) return position;
  const float last = static_cast<float>(count - 1);
  const float n = static_cast<float>(count);
  position += speed * dt;
  // An infinite or NaN position would otherwise persist through every later update.
  if (!std::isfinite(position)) return 0.0f;
  if (loop) {
    if (position >= n) position = 0.0f;
    if (position < 0.0f) {
      // With 4 frames, -1 becomes 3. Exactly -4 leaves a remainder of 0 and becomes 4, which the
      // next test turns into 0.
      position = std::fmod(position, n) + n;
      if (position >= n) position = 0.0f;
    }
  } else {
    if (position > last) position = last;
    if (position < 0.0f) position = 0.0f;
  }
  return position;
}

uint16_t FrameAt(float position, std::size_t count) {
  if (count == 0 || !(position > 0.0f)) return 0;
  const std::size_t last = std::min<std::size_t>(count - 1, 0xFFFF);
  // Compared as a float first: a huge position has no size_t.
  if (position >= static_cast<float>(last)) return static_cast<uint16_t>(last);
  return static_cast<uint16_t>(static_cast<std::size_t>(position));
}

void StepTrackClock(float& time, float& direction, float dt, float lastKeyTime, TrackEnd end) {
  if (dt == 0.0f) return;
  time += direction * dt;
  if (time >= lastKeyTime) {
    switch (end) {
      case TrackEnd::PingPong:
        time = lastKeyTime;
        // Direction goes from 1 to 0 on arrival, then to -1 on the next update with the time still
        // at the last key; the update after that moves back.
        direction = std::max(direction - 1.0f, -1.0f);
        break;
      case TrackEnd::Restart:
        time = 0.0f;
        break;
      case TrackEnd::Hold:
        time = lastKeyTime;
        break;
      case TrackEnd::Run:
        break;
    }
  }
  if (time < 0.0f && end == TrackEnd::PingPong) {
    time = 0.0f;
    direction = 1.0f;
  }
}

}  // namespace Orvik
