#pragma once
// A decoded JPEG: one 32-bit word per pixel, rows from the top, holding the
// bytes red, green, blue, 0 in memory order (red | green << 8 | blue << 16);
// a greyscale image repeats its grey level in all three.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/ImageFile.h"

namespace Orvik {

struct JpegImage {
  int32_t mWidth = 0;
  int32_t mHeight = 0;
  std::unique_ptr<uint32_t[]> mPixels;
};

// Reads the file through the file system and decodes it; null when it is
// missing or cannot be decoded. A decode error never ends the process.
std::unique_ptr<JpegImage> LoadJpeg(const std::string& file, int32_t maxSide = ImageFile::kMaxSide);
// Decodes a JPEG held in memory; null when it is damaged or truncated: the
// first sign of damage ends the decoding. A header claiming a side above
// maxSide (the device's largest texture; never above ImageFile::kMaxSide),
// or more blocks than the file's remaining bytes can code, is refused with a
// log line before any pixel memory is taken.
std::unique_ptr<JpegImage> DecodeJpeg(const void* data, std::size_t size, int32_t maxSide = ImageFile::kMaxSide);

}  // namespace Orvik
