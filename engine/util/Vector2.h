/*
 * Holds two floats; the arithmetic operators return new values, while Normalise changes the object
 * itself.
 */
#pragma once
#include <cmath>

namespace Orvik {

// A point or size in logical pixels.
struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  Vector2() = default;
  Vector2(float px, float py) : x(px), y(py) {}

  Vector2& Normalise() {
    const float length = std::sqrt(x * x + y * y);
    // A zero vector stays as it is instead of dividing by zero; (3, 4) becomes (0.6, 0.8).
    if (length != 0.0f) {
      const float inv = 1.0f / length;
      x *= inv;
      y *= inv;
    }
    return *this;
  }

  Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
  Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
  Vector2 operator*(float s) const { return {x * s, y * s}; }
  bool operator==(const Vector2&) const = default;
};

}  // namespace Orvik
