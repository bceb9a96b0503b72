#pragma once
#include <cstdint>

namespace Orvik {

// Red, green, blue, alpha in 0..1; packed to ARGB only when written into
// vertices.
struct Colour {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  Colour() = default;
  Colour(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}

  // Each channel: 255 at or above 1, 0 at or below 0, otherwise the
  // truncation of c * 255 + 0.5; alpha << 24 | red << 16 | green << 8 | blue.
  uint32_t ToARGB() const;

  bool operator==(const Colour&) const = default;
};

}  // namespace Orvik
