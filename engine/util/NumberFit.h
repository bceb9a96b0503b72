#pragma once
// Numbers read from data become integers only through these. Casting a
// floating-point value that does not fit the target (NaN, infinite, out of
// range) is undefined; here it is either refused or clamped.
#include <algorithm>
#include <cmath>
#include <concepts>
#include <limits>

namespace Orvik {

namespace NumberFitDetail {
// The integer range as [low, high): both bounds are powers of two (or zero),
// so they are exact as doubles and the comparisons below never round.
template <std::integral Int>
constexpr double High() {
  return static_cast<double>(std::numeric_limits<Int>::max() / 2 + 1) * 2.0;
}
template <std::integral Int>
constexpr double Low() {
  return std::numeric_limits<Int>::is_signed ? -High<Int>() : 0.0;
}
}  // namespace NumberFitDetail

// Truncates towards zero into out when the result fits; false (out
// untouched) for NaN, infinities and values out of range.
template <std::integral Int>
bool FitInteger(double value, Int& out) {
  const double truncated = std::trunc(value);
  // NaN fails both comparisons.
  if (!(truncated >= NumberFitDetail::Low<Int>() && truncated < NumberFitDetail::High<Int>())) return false;
  out = static_cast<Int>(truncated);
  return true;
}

// Truncates towards zero and clamps into the range; NaN gives zero.
template <std::integral Int>
Int ClampToInteger(double value) {
  if (std::isnan(value)) return 0;
  const double truncated = std::trunc(value);
  if (truncated < NumberFitDetail::Low<Int>()) return std::numeric_limits<Int>::min();
  if (truncated >= NumberFitDetail::High<Int>()) return std::numeric_limits<Int>::max();
  return static_cast<Int>(truncated);
}

// Truncated and clamped into [low, high] (a range the reader can use: a pool
// size, an index); NaN gives low.
template <std::integral Int>
Int ClampToInteger(double value, Int low, Int high) {
  if (std::isnan(value)) return low;
  return std::clamp(ClampToInteger<Int>(value), low, high);
}

}  // namespace Orvik
