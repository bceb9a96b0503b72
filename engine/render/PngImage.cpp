#include "engine/render/PngImage.h"

#include <png.h>

namespace Orvik {

std::unique_ptr<PngImage> DecodePng(const void* data, std::size_t size) {
  if (!data || size == 0) return nullptr;
  // libpng's simplified reader keeps its error jumps to itself and reports
  // failure by its return value.
  png_image reader{};
  reader.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&reader, data, size)) {
    png_image_free(&reader);
    return nullptr;
  }
  if (reader.width == 0 || reader.height == 0 || reader.width > static_cast<png_uint_32>(PngImage::kMaxSide) ||
      reader.height > static_cast<png_uint_32>(PngImage::kMaxSide)) {
    png_image_free(&reader);
    return nullptr;
  }
  reader.format = PNG_FORMAT_RGBA;
  auto image = std::make_unique<PngImage>();
  image->mPixels.resize(PNG_IMAGE_SIZE(reader));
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
