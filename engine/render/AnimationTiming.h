#pragma once
// The timing rules shared by the animated drawables: frame positions, the
// clocks of key-framed draw tracks and the choice of the key pair around a
// clock. Kept apart from the sprites so that the rules read in one place.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Orvik {

// What a track's clock does when it runs past its keys.
enum class TrackEnd : uint8_t {
  PingPong,  // hold at the last key for two updates, run back, turn at 0
  Restart,   // start again at 0
  Hold,      // stay on the last key's time
  Run,       // nothing: the clock runs on and the last key's values hold
};

// The frame position after `dt` seconds over `count` frames. Without loop it
// stops on the last frame; with loop it returns to 0 on reaching `count`.
// A position below 0 (a negative speed, or a caller's write) is clamped to 0,
// or wrapped to the end when looping, so the frame index stays in range.
float AdvanceFramePosition(float position, float speed, float dt, std::size_t count, bool loop);

// The frame shown for a position, always below `count` (0 when empty).
uint16_t FrameAt(float position, std::size_t count);

// One update of a track clock. A zero step leaves clock and direction alone
// (a paused level updates with 0), and the direction never falls below -1.
void StepTrackClock(float& time, float& direction, float dt, float lastKeyTime, TrackEnd end);

// The keys on either side of a clock: `from` is the last key whose time is at
// or below it (0 if none), `to` the next one (or `from` at the end).
// `fraction` is the way from one to the other, 0 before the first key.
struct KeySpan {
  std::size_t from = 0;
  std::size_t to = 0;
  float fraction = 0.0f;
};

template <class Keys, class TimeOf>
KeySpan FindKeySpan(const Keys& keys, float clock, TimeOf timeOf) {
  KeySpan span;
  if (keys.empty()) return span;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (timeOf(keys[i]) <= clock) span.from = i;
  }
  span.to = span.from + 1 < keys.size() ? span.from + 1 : span.from;
  float length = timeOf(keys[span.to]) - timeOf(keys[span.from]);
  if (length == 0.0f) length = 1.0f;
  // Before the first key the first key holds instead of being extrapolated.
  span.fraction = std::max(0.0f, (clock - timeOf(keys[span.from])) / length);
  return span;
}

// A track's keys: `Count` floats each, the last one the key's time.
template <std::size_t Count>
using TrackKeys = std::vector<std::array<float, Count>>;

// Interpolates the values (all but the time) of a track at its clock.
template <std::size_t Count>
void InterpolateTrack(const TrackKeys<Count>& keys, float clock, std::array<float, Count>& values) {
  if (keys.empty()) return;
  const KeySpan span =
      FindKeySpan(keys, clock, [](const std::array<float, Count>& key) { return key[Count - 1]; });
  const auto& a = keys[span.from];
  const auto& b = keys[span.to];
  for (std::size_t i = 0; i + 1 < Count; ++i) values[i] = a[i] + span.fraction * (b[i] - a[i]);
}

}  // namespace Orvik
