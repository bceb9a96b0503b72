#pragma once
// A decoded PNG as RGBA bytes, rows from the top: palette, grey and 16-bit
// images are expanded, and an image without alpha is opaque.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Orvik {

struct PngImage {
  int32_t mWidth = 0;
  int32_t mHeight = 0;
  std::vector<uint8_t> mPixels;

  static constexpr int32_t kMaxSide = 16384;
};

// Null when the data is not a whole, valid PNG, or when its header claims a
// side above maxSide (the device's largest texture; never above kMaxSide):
// that is refused, with a log line, before any pixel memory is taken.
std::unique_ptr<PngImage> DecodePng(const void* data, std::size_t size, int32_t maxSide = PngImage::kMaxSide);

}  // namespace Orvik
