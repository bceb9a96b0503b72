#pragma once
// A path of points travelled by a clock. Each point carries a key (path
// length in pixels for points added one by one, or the author's own units
// for "List3" tables); the clock advances at mVelocity key units per second
// and the position is interpolated between the two points whose keys
// bracket it. Particle emitters, birds and walking characters move by it.
#include <cstdint>
#include <string>

#include "engine/util/SafeVector.h"
#include "engine/util/Vector2.h"

namespace Orvik {

class LuaObject;

class Moveable {
 public:
  struct KeyFrame {
    float x = 0.0f;
    float y = 0.0f;
    float key = 0.0f;
  };

  Moveable();

  // Appends the point; its key is the previous key plus the distance to it
  // (0 for the first point).
  void AddPoint(const Vector2& point);
  void ClearPoints();
  // Keys become running path lengths again from key 0, which stays.
  void RecalcKeys();

  // "Velocity", "Loop" (set only by 1), and the points of "List2" {x, y}
  // or else "List3" {x, y, key step}; without either list the points stay.
  void LoadData(const LuaObject& table);
  void LoadFromFile(const std::string& file, const std::string& tableName);

  Vector2 GetValue(uint16_t index) const;
  float GetKey(uint16_t index) const;
  std::size_t GetCount() const { return mKeys.size(); }

  // Advances the clock and writes the position; false (position untouched)
  // with no points or at the end of a path that does not loop.
  bool Update(float dt, Vector2& position);

  // Running copies take the points with keys summed: the copy's key i is
  // the sum of keys 0..i of this path. Running effects move by these keys.
  void CopyTo(Moveable& target) const;

  SafeVector<KeyFrame> mKeys;
  float mTime = 0.0f;
  float mVelocity = 0.0f;
  uint8_t mLoop = 0;
};

}  // namespace Orvik
