#include "engine/render/JpegImage.h"

// <cstdio> must come before <jpeglib.h>.
#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <new>
#include <vector>

#include <jpeglib.h>

#include "engine/log/LogManager.h"
#include "engine/render/ImageFile.h"

namespace Orvik {

namespace {

static_assert(std::endian::native == std::endian::little, "RGBX bytes are read as red | green << 8 | blue << 16");

// The standard error manager with a way back: a fatal error jumps to the
// point set before decoding instead of ending the process, and so does a
// warning of damaged data, before the decoder fills the rest of the picture
// with grey. Nothing is printed.
struct JumpingErrorManager {
  jpeg_error_mgr mStandard;
  std::jmp_buf mJump;
};

[[noreturn]] void JumpBack(j_common_ptr info) {
  auto* manager = reinterpret_cast<JumpingErrorManager*>(info->err);
  std::longjmp(manager->mJump, 1);
}

void StopAtWarning(j_common_ptr info, int level) {
  if (level < 0) JumpBack(info);
}

void SilentMessage(j_common_ptr) {}

// Huffman coding spends at least one bit on each 8 x 8 block of every
// component (a sequential scan two, a progressive file's first DC scan
// one), so the bytes after the first scan's header bound the blocks a file
// can code. Arithmetic coding has no such floor; the size bound alone holds.
bool ScansCanHoldBlocks(const jpeg_decompress_struct& info) {
  if (info.arith_code) return true;
  uint64_t blocks = 0;
  for (int i = 0; i < info.num_components; ++i) {
    blocks += static_cast<uint64_t>(info.comp_info[i].width_in_blocks) * info.comp_info[i].height_in_blocks;
  }
  return static_cast<uint64_t>(info.src->bytes_in_buffer) * 8 >= blocks;
}

// Runs the decoder. Only trivially destructible locals live here, since a
// longjmp skips destructors. Returns false on any error or damage.
bool Decode(const unsigned char* data, unsigned long size, int32_t maxSide, JpegImage& image) {
  jpeg_decompress_struct info;
  JumpingErrorManager errors;
  info.err = jpeg_std_error(&errors.mStandard);
  errors.mStandard.error_exit = JumpBack;
  errors.mStandard.emit_message = StopAtWarning;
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
  // libjpeg-turbo writes red, green, blue and a filler byte straight into
  // our words (a greyscale picture repeats its level), a batch of rows per
  // call; only the filler is cleared afterwards, while the rows are warm.
  info.out_color_space = JCS_EXT_RGBX;
  jpeg_calc_output_dimensions(&info);
  const JDIMENSION width = info.output_width;
  const JDIMENSION height = info.output_height;
  if (!ImageFile::SizeAllowed("JPEG", width, height, maxSide)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  if (!ScansCanHoldBlocks(info)) {
    LogManager::LogAlways("JPEG of %u x %u refused: %zu bytes of scans cannot hold it", width, height,
                          info.src->bytes_in_buffer);
    jpeg_destroy_decompress(&info);
    return false;
  }
  // Left unfilled: rows are written as they are decoded, and damage stops
  // the decoding, so a file cut short touches only the rows it held.
  pixels = new (std::nothrow) uint32_t[static_cast<std::size_t>(width) * height];
  if (!pixels) {
    LogManager::LogAlways("JPEG of %u x %u refused: out of memory", width, height);
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_start_decompress(&info);
  uint32_t* const target = pixels;
  constexpr JDIMENSION kRowsPerCall = 16;
  JSAMPROW rows[kRowsPerCall];
  while (info.output_scanline < height) {
    const JDIMENSION y = info.output_scanline;
    const JDIMENSION wanted = std::min(kRowsPerCall, height - y);
    for (JDIMENSION i = 0; i < wanted; ++i)
      rows[i] = reinterpret_cast<JSAMPROW>(target + static_cast<std::size_t>(y + i) * width);
    const JDIMENSION read = jpeg_read_scanlines(&info, rows, wanted);
    if (read == 0) break;
    uint32_t* const first = target + static_cast<std::size_t>(y) * width;
    const std::size_t words = static_cast<std::size_t>(read) * width;
    for (std::size_t i = 0; i < words; ++i) first[i] &= 0x00FFFFFFu;
  }
  const bool damaged = info.output_scanline < height;
  if (!damaged) jpeg_finish_decompress(&info);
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
  if (!Decode(static_cast<const unsigned char*>(data), static_cast<unsigned long>(size), maxSide, *image)) {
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
