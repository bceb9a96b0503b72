/*
 * Compares two RGBA buffers pixel by pixel and sums up the differences in one line of text, empty
 * when no colour differs.
 */
#include "tests/support/PictureDifference.h"

#include <algorithm>
#include <cstddef>

namespace TestSupport {

std::string PictureDifference(const std::vector<uint8_t>& shown, const std::vector<uint8_t>& expected, int width,
                              const char* shownName, const char* expectedName) {
  if (shown.size() != expected.size()) {
    return "sizes differ: " + std::to_string(shown.size() / 4) + " pixels " + shownName + ", " +
           std::to_string(expected.size() / 4) + " " + expectedName;
  }
  if (width <= 0) return "no width";
  const auto columns = static_cast<std::size_t>(width);
  std::string first;
  std::size_t count = 0;
  // The bounds start inside out, so the first differing pixel sets all four; the byte count is
  // above any row number.
  std::size_t left = columns, top = shown.size(), right = 0, bottom = 0;
  for (std::size_t i = 0; i + 3 < shown.size(); i += 4) {
    // Three bytes are compared, so a difference in alpha alone does not count.
    if (std::equal(shown.begin() + static_cast<std::ptrdiff_t>(i), shown.begin() + static_cast<std::ptrdiff_t>(i + 3),
                   expected.begin() + static_cast<std::ptrdiff_t>(i)))
      continue;
    // With width 4, byte 24 is pixel 6, at column 2 of row 1.
    const std::size_t x = (i / 4) % columns, y = (i / 4) / columns;
    if (first.empty()) {
      const auto rgb = [&](const std::vector<uint8_t>& v) {
        return std::to_string(v[i]) + "," + std::to_string(v[i + 1]) + "," + std::to_string(v[i + 2]);
      };
      first = "(" + std::to_string(x) + ", " + std::to_string(y) + "): " + rgb(shown) + " " + shownName + ", " +
              rgb(expected) + " " + expectedName;
    }
    ++count;
    left = std::min(left, x);
    top = std::min(top, y);
    // Right and bottom are exclusive: a lone pixel at (2, 1) gives the bounds (2, 1, 3, 2).
    right = std::max(right, x + 1);
    bottom = std::max(bottom, y + 1);
  }
  if (!count) return {};
  return first + "; " + std::to_string(count) + " pixels differ within (" + std::to_string(left) + ", " +
         std::to_string(top) + ", " + std::to_string(right) + ", " + std::to_string(bottom) + ")";
}

}  // namespace TestSupport
