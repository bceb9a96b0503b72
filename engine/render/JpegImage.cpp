#include "engine/render/JpegImage.h"

// <cstdio> must come before <jpeglib.h>.
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <new>
#include <vector>

#include <jpeglib.h>

#include "engine/log/LogManager.h"
#include "engine/render/ImageFile.h"

namespace Orvik {

namespace {

// The standard error manager with a way back: a fatal error jumps to the
// point set before decoding instead of ending the process, and warnings are
// counted rather than printed.
struct JumpingErrorManager {
  jpeg_error_mgr mStandard;
  std::jmp_buf mJump;
};

[[noreturn]] void JumpBack(j_common_ptr info) {
  auto* manager = reinterpret_cast<JumpingErrorManager*>(info->err);
  std::longjmp(manager->mJump, 1);
}

void CountWarning(j_common_ptr info, int level) {
  if (level < 0) ++info->err->num_warnings;
}

void SilentMessage(j_common_ptr) {}

// Runs the decoder. Only trivially destructible locals live here, since a
// longjmp skips destructors. Returns false on any error or damage.
bool Decode(const unsigned char* data, unsigned long size, JDIMENSION limit, JpegImage& image) {
  jpeg_decompress_struct info;
  JumpingErrorManager errors;
  info.err = jpeg_std_error(&errors.mStandard);
  errors.mStandard.error_exit = JumpBack;
  errors.mStandard.emit_message = CountWarning;
  errors.mStandard.output_message = SilentMessage;
  // volatile: it changes between setjmp and a possible longjmp.
  uint32_t* volatile pixels = nullptr;
  if (setjmp(errors.mJump)) {
    jpeg_destroy_decompress(&info);
    delete[] pixels;
    return false;
  }
  jpeg_create_decompress(&info);
  // The whole file at once; at its end libjpeg's memory source supplies an
  // end marker and never reads past the data.
  jpeg_mem_src(&info, data, size);
  jpeg_read_header(&info, TRUE);
  info.out_color_space = info.jpeg_color_space == JCS_GRAYSCALE ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_calc_output_dimensions(&info);
  const JDIMENSION width = info.output_width;
  const JDIMENSION height = info.output_height;
  if (width == 0 || height == 0 || width > limit || height > limit) {
    LogManager::LogAlways("JPEG of %u x %u refused: the largest side is %u", width, height, limit);
    jpeg_destroy_decompress(&info);
    return false;
  }
  pixels = new (std::nothrow) uint32_t[static_cast<std::size_t>(width) * height];
  if (!pixels) {
    LogManager::LogAlways("JPEG of %u x %u refused: out of memory", width, height);
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_start_decompress(&info);
  const int components = info.output_components;
  uint32_t* const target = pixels;
  JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                             width * static_cast<JDIMENSION>(components), 1);
  while (info.output_scanline < height) {
    const JDIMENSION y = info.output_scanline;
    if (jpeg_read_scanlines(&info, row, 1) != 1) break;
    uint32_t* out = target + static_cast<std::size_t>(y) * width;
    const JSAMPLE* in = row[0];
    for (JDIMENSION x = 0; x < width; ++x) {
      if (components == 1) {
        const uint32_t g = in[x];
        out[x] = g | g << 8 | g << 16;
      } else {
        const JSAMPLE* p = in + 3 * x;
        out[x] = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
      }
    }
  }
  jpeg_finish_decompress(&info);
  // A truncated or damaged file decodes with warnings and a grey fill;
  // such a picture counts as undecodable.
  const bool damaged = info.err->num_warnings > 0 || info.output_scanline < height;
  jpeg_destroy_decompress(&info);
  if (damaged) {
    delete[] pixels;
    return false;
  }
  image.mWidth = static_cast<int32_t>(width);
  image.mHeight = static_cast<int32_t>(height);
  image.mPixels.reset(target);
  return true;
}

}  // namespace

std::unique_ptr<JpegImage> DecodeJpeg(const void* data, std::size_t size, int32_t maxSide) {
  if (!data || size == 0 || size > 0xFFFFFFFFu) return nullptr;
  auto image = std::make_unique<JpegImage>();
  const auto limit = static_cast<JDIMENSION>(std::clamp(maxSide, 1, JpegImage::kMaxSide));
  if (!Decode(static_cast<const unsigned char*>(data), static_cast<unsigned long>(size), limit, *image)) {
    return nullptr;
  }
  return image;
}

std::unique_ptr<JpegImage> LoadJpeg(const std::string& file, int32_t maxSide) {
  std::vector<uint8_t> bytes;
  if (!ImageFile::Read(file, bytes)) return nullptr;
  return DecodeJpeg(bytes.data(), bytes.size(), maxSide);
}

}  // namespace Orvik
