#pragma once
// Where two read-backs of the same size differ: the first pixel with both
// colours, how many pixels, and their bounds; an empty text when they are
// the same. Rows of width RGBA pixels.
#include <cstdint>
#include <string>
#include <vector>

namespace TestSupport {

std::string PictureDifference(const std::vector<uint8_t>& shown, const std::vector<uint8_t>& expected, int width,
                              const char* shownName = "shown", const char* expectedName = "expected");

}  // namespace TestSupport
