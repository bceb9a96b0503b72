#include "engine/render/PngImage.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/file/BinaryReader.h"
#include "engine/log/LogManager.h"

namespace Orvik {

namespace {

// Deflate spends at least two bits on a copy of 258 bytes, so no stream
// inflates to more than 1032 times its size.
constexpr uint64_t kMostInflation = 1032;

struct PngLayout {
  uint32_t mWidth = 0;
  uint32_t mHeight = 0;
  uint8_t mBitDepth = 0;
  uint8_t mColourType = 0;
  bool mInterlaced = false;
  uint64_t mImageData = 0;   // bytes of IDAT chunks the file holds
  uint32_t mCutLength = 0;   // the length of a chunk before the image data that runs past the end
};

// The header, and the image data chunks added up, counting no more of a
// chunk than the file holds.
PngLayout ReadLayout(const void* data, std::size_t size) {
  PngLayout layout;
  BinaryReader reader(data, size);
  reader.Skip(8 + 8);  // signature, header length and type
  layout.mWidth = reader.ReadBigU32();
  layout.mHeight = reader.ReadBigU32();
  layout.mBitDepth = reader.ReadU8();
  layout.mColourType = reader.ReadU8();
  reader.Skip(2);  // compression and filter methods
  layout.mInterlaced = reader.ReadU8() != 0;
  reader.Skip(4);  // checksum
  bool inImage = false;
  while (reader.Ok() && !reader.AtEnd()) {
    const uint32_t length = reader.ReadBigU32();
    char type[4];
    reader.ReadBytes(type, sizeof type);
    if (reader.Failed() || std::memcmp(type, "IEND", 4) == 0) break;
    inImage = inImage || std::memcmp(type, "IDAT", 4) == 0;
    if (!inImage && static_cast<uint64_t>(length) + 4 > reader.Remaining()) {
      layout.mCutLength = length;
      break;
    }
    const std::size_t held = std::min<std::size_t>(length, reader.Remaining());
    if (std::memcmp(type, "IDAT", 4) == 0) layout.mImageData += held;
    reader.Skip(std::min<std::size_t>(held + 4, reader.Remaining()));  // data and checksum
  }
  return layout;
}

uint64_t SamplesPerPixel(uint8_t colourType) {
  switch (colourType) {
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    default: return 1;  // grey, palette
  }
}

// What the image data inflates to: every row of every pass, each with its
// filter byte.
uint64_t InflatedSize(uint32_t width, uint32_t height, const PngLayout& layout) {
  const uint64_t bits = layout.mBitDepth * SamplesPerPixel(layout.mColourType);
  auto rows = [bits](uint64_t columns, uint64_t count) {
    return columns && count ? count * (1 + (columns * bits + 7) / 8) : 0;
  };
  if (!layout.mInterlaced) return rows(width, height);
  uint64_t total = 0;
  for (int pass = 0; pass < 7; ++pass) total += rows(PNG_PASS_COLS(width, pass), PNG_PASS_ROWS(height, pass));
  return total;
}

// libpng's simplified reader keeps its error jumps to itself and reports
// failure by its return value; this frees it on every way out.
struct ReaderGuard {
  png_image& mReader;
  ~ReaderGuard() { png_image_free(&mReader); }
};

}  // namespace

std::unique_ptr<PngImage> DecodePng(const void* data, std::size_t size, int32_t maxSide) {
  if (!data || size == 0) return nullptr;
  png_image reader{};
  reader.version = PNG_IMAGE_VERSION;
  ReaderGuard guard{reader};
  const PngLayout layout = ReadLayout(data, size);
  // libpng takes a buffer of a chunk's claimed length before it finds the
  // file too short for it.
  if (layout.mCutLength) {
    LogManager::LogAlways("PNG of %u x %u refused: a chunk of %u bytes runs past the end", layout.mWidth,
                          layout.mHeight, layout.mCutLength);
    return nullptr;
  }
  if (!png_image_begin_read_from_memory(&reader, data, size)) return nullptr;
  if (!ImageFile::SizeAllowed("PNG", reader.width, reader.height, maxSide)) return nullptr;
  if (layout.mImageData * kMostInflation < InflatedSize(reader.width, reader.height, layout)) {
    LogManager::LogAlways("PNG of %u x %u refused: %llu bytes of image data cannot hold it", reader.width,
                          reader.height, static_cast<unsigned long long>(layout.mImageData));
    return nullptr;
  }
  reader.format = PNG_FORMAT_RGBA;
  auto image = std::make_unique<PngImage>();
  // Left unfilled: libpng writes the rows as it decodes them, so a file that
  // ends early fails having touched only the rows it held.
  image->mPixels.reset(new (std::nothrow) uint8_t[PNG_IMAGE_SIZE(reader)]);
  if (!image->mPixels) {
    LogManager::LogAlways("PNG of %u x %u refused: out of memory", reader.width, reader.height);
    return nullptr;
  }
  if (!png_image_finish_read(&reader, nullptr, image->mPixels.get(), 0, nullptr)) return nullptr;
  image->mWidth = static_cast<int32_t>(reader.width);
  image->mHeight = static_cast<int32_t>(reader.height);
  return image;
}

}  // namespace Orvik
