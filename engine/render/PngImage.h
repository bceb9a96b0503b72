#pragma once
// A decoded PNG as RGBA bytes, rows from the top: palette, grey and 16-bit
// images are expanded, and an image without alpha is opaque.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/render/ImageFile.h"

namespace Orvik {

struct PngImage {
  int32_t mWidth = 0;
  int32_t mHeight = 0;
  std::unique_ptr<uint8_t[]> mPixels;  // mWidth * mHeight * 4 bytes
};

// Null when the data is not a whole, valid PNG. A header claiming a side
// above maxSide (the device's largest texture; never above
// ImageFile::kMaxSide), or more pixels than the file's image data can
// inflate to, is refused with a log line before any pixel memory is taken.
std::unique_ptr<PngImage> DecodePng(const void* data, std::size_t size, int32_t maxSide = ImageFile::kMaxSide);

}  // namespace Orvik
