#pragma once
// Colour comparison for pixels read back: the render target may keep no
// alpha of its own, and JPEG art is only close to its source colours.
#include <cstdlib>
#include <ostream>

#include "tests/support/GlTestContext.h"

namespace TestSupport {
inline void PrintTo(const Rgba& c, std::ostream* os) { *os << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }
}  // namespace TestSupport

inline bool NearColour(const TestSupport::Rgba& a, const TestSupport::Rgba& b) {
  constexpr int kTolerance = 12;
  return std::abs(a.r - b.r) <= kTolerance && std::abs(a.g - b.g) <= kTolerance && std::abs(a.b - b.b) <= kTolerance;
}
