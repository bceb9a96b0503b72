#include "engine/util/Colour.h"

namespace Orvik {

namespace {
uint32_t Channel(float c) {
  if (c >= 1.0f) return 255;
  // Written so that NaN from a data file also ends here.
  if (!(c > 0.0f)) return 0;
  return static_cast<uint32_t>(c * 255.0f + 0.5f);
}
}  // namespace

uint32_t Colour::ToARGB() const {
  return Channel(a) << 24 | Channel(r) << 16 | Channel(g) << 8 | Channel(b);
}

}  // namespace Orvik
