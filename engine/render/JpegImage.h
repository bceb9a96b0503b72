#pragma once
// A decoded JPEG: one 32-bit word per pixel, rows from the top, holding the
// bytes red, green, blue, 0 in memory order (red | green << 8 | blue << 16);
// a greyscale image repeats its grey level in all three.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Orvik {

struct JpegImage {
  int32_t mWidth = 0;
  int32_t mHeight = 0;
  std::unique_ptr<uint32_t[]> mPixels;

  // The largest side we decode; a header asking for more is refused rather
  // than trusted with the allocation.
  static constexpr int32_t kMaxSide = 16384;
};

// Reads the file through the file system and decodes it; null when it is
// missing or cannot be decoded. A decode error never ends the process.
std::unique_ptr<JpegImage> LoadJpeg(const std::string& file, int32_t maxSide = JpegImage::kMaxSide);
// Decodes a JPEG held in memory; null when it is damaged or truncated, or
// when its header claims a side above maxSide (the device's largest
// texture; never above kMaxSide), which is refused, with a log line, before
// any pixel memory is taken.
std::unique_ptr<JpegImage> DecodeJpeg(const void* data, std::size_t size, int32_t maxSide = JpegImage::kMaxSide);

}  // namespace Orvik
