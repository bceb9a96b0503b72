#pragma once
// Colour comparison for pixels read back: the render target may keep no
// alpha of its own, and JPEG art is only close to its source colours.
#include "tests/support/GlTestContext.h"

inline bool NearColour(const TestSupport::Rgba& a, const TestSupport::Rgba& b) {
  return TestSupport::NearRgb(a, b, 12);
}
