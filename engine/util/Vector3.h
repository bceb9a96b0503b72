/*
 * Holds three floats that start at zero and compare exactly.
 */
#pragma once

namespace Orvik {

struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  bool operator==(const Vector3&) const = default;
};

}  // namespace Orvik
