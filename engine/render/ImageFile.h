#pragma once
// Reads an image file whole through the engine's file system, and holds the
// bound on a picture's size that every decoder keeps.
#include <cstdint>
#include <string>
#include <vector>

namespace Orvik {

class ImageFile {
 public:
  // The largest side of a picture the game draws: twice the largest side of
  // any of its pictures (2040 x 456 animations, 624 x 2016 plant sheets,
  // 1024 x 1280 skies) and within what its graphics devices take. At most
  // 64 MB of RGBA, whatever the device would accept.
  static constexpr int32_t kMaxSide = 4096;

  // False when the file cannot be found or read.
  static bool Read(const std::string& file, std::vector<uint8_t>& bytes);
  // True when a picture of that size may be decoded: both sides from 1 to
  // maxSide, and maxSide no more than kMaxSide. A refusal is logged once,
  // naming the format.
  static bool SizeAllowed(const char* format, uint32_t width, uint32_t height, int32_t maxSide);
};

}  // namespace Orvik
