#include "engine/render/PngImage.h"

#include <png.h>

#include <algorithm>
#include <new>

#include "engine/log/LogManager.h"

namespace Orvik {

std::unique_ptr<PngImage> DecodePng(const void* data, std::size_t size, int32_t maxSide) {
  if (!data || size == 0) return nullptr;
  // libpng's simplified reader keeps its error jumps to itself and reports
  // failure by its return value.
  png_image reader{};
  reader.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&reader, data, size)) {
    png_image_free(&reader);
    return nullptr;
  }
  const auto limit = static_cast<png_uint_32>(std::clamp(maxSide, 1, PngImage::kMaxSide));
  if (reader.width == 0 || reader.height == 0 || reader.width > limit || reader.height > limit) {
    LogManager::LogAlways("PNG of %u x %u refused: the largest side is %u", reader.width, reader.height, limit);
    png_image_free(&reader);
    return nullptr;
  }
  reader.format = PNG_FORMAT_RGBA;
  auto image = std::make_unique<PngImage>();
  try {
    image->mPixels.resize(PNG_IMAGE_SIZE(reader));
  } catch (const std::bad_alloc&) {
    LogManager::LogAlways("PNG of %u x %u refused: out of memory", reader.width, reader.height);
    png_image_free(&reader);
    return nullptr;
  }
  if (!png_image_finish_read(&reader, nullptr, image->mPixels.data(), 0, nullptr)) {
    png_image_free(&reader);
    return nullptr;
  }
  image->mWidth = static_cast<int32_t>(reader.width);
  image->mHeight = static_cast<int32_t>(reader.height);
  png_image_free(&reader);
  return image;
}

}  // namespace Orvik
