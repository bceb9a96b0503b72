#pragma once
// Numbers from data files that become integers: clamped into the range the
// reader can use, NaN counting as the lower end, so the conversion is always
// defined and a wild value cannot size a pool or index past an array.
#include <cmath>
#include <cstdint>

namespace Orvik {

template <class Int>
Int ClampToInteger(float value, Int low, Int high) {
  if (std::isnan(value) || value <= static_cast<float>(low)) return low;
  if (value >= static_cast<float>(high)) return high;
  return static_cast<Int>(static_cast<int64_t>(value));
}

}  // namespace Orvik
