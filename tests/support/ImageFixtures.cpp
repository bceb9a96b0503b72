/*
 * Turns raw pixel arrays into PNG or JPEG byte strings, and can rewrite the size an encoded
 * picture claims while its pixel data stays as it was. Pixels go from SolidPixels, or another
 * array of the same layout, through one encoder and, if wanted, on to ClaimingSize. The array's
 * length is not checked against width, height and channel count.
 */
#include "tests/support/ImageFixtures.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

namespace TestSupport {

// Calls libpng twice: without memory it only reports the bytes needed, then it writes into a
// string of that size. Failure of either call gives an empty string.
std::string EncodePng(int width, int height, const std::vector<uint8_t>& rgba) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) return {};
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr)) return {};
  out.resize(size);
  return out;
}

std::string EncodeJpeg(int width, int height, int components, const std::vector<uint8_t>& pixels, int quality,
                       JpegScans scans) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = components;
  info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  // No chroma subsampling, so sharp colour edges stay where they are.
  for (int i = 0; i < info.num_components; ++i) info.comp_info[i].h_samp_factor = info.comp_info[i].v_samp_factor = 1;
  // Declared out here because info.scan_info points into it until compression finishes. The zeroed
  // first entry is the DC scan (Ss and Se 0). Progressive JPEG allows one component per AC scan,
  // so colour takes 1 + 3 scans and grey 2.
  jpeg_scan_info leanest[1 + 3] = {};
  if (scans == JpegScans::Progressive) jpeg_simple_progression(&info);
  if (scans == JpegScans::LeanestProgressive) {
    leanest[0].comps_in_scan = info.num_components;
    for (int i = 0; i < info.num_components; ++i) {
      leanest[0].component_index[i] = i;
      jpeg_scan_info& ac = leanest[1 + i];
      ac.comps_in_scan = 1;
      ac.component_index[0] = i;
      ac.Ss = 1;
      ac.Se = 63;
    }
    info.scan_info = leanest;
    info.num_scans = 1 + info.num_components;
  }
  jpeg_start_compress(&info, TRUE);
  const int stride = width * components;
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + static_cast<std::size_t>(info.next_scanline) * stride);
    jpeg_write_scanlines(&info, &row, 1);
  }
  // Only after this are buffer and size final; the library allocated the buffer with malloc, and
  // freeing it is left to the caller.
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string out(reinterpret_cast<char*>(buffer), size);
  std::free(buffer);
  return out;
}

namespace {
void PutBigEndian(std::string& bytes, std::size_t at, uint32_t value, int width) {
  for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<char>(value >> (8 * (width - 1 - i)));
}
}  // namespace

std::string ClaimingSize(std::string picture, uint32_t side) {
  if (picture.compare(1, 3, "PNG") == 0) {
    PutBigEndian(picture, 16, side, 4);
    PutBigEndian(picture, 20, side, 4);
    const auto* header = reinterpret_cast<const Bytef*>(picture.data() + 12);
    // The checksum covers the chunk's type and 13 data bytes, so it sits at 12 + 17 = 29 and is
    // computed after both sides are written.
    PutBigEndian(picture, 29, static_cast<uint32_t>(crc32(0, header, 17)), 4);
    return picture;
  }
  // Marker segments from the start of image: 0xFF, the marker, a length.
  for (std::size_t at = 2; at + 9 <= picture.size() && static_cast<uint8_t>(picture[at]) == 0xFF;) {
    const auto marker = static_cast<uint8_t>(picture[at + 1]);
    if (marker == 0xC0 || marker == 0xC2) {
      PutBigEndian(picture, at + 5, side, 2);
      PutBigEndian(picture, at + 7, side, 2);
      return picture;
    }
    // The length counts its own two bytes but not the marker's: a segment of length 16 at offset 2
    // leads to offset 20.
    at += 2 + (static_cast<uint8_t>(picture[at + 2]) << 8 | static_cast<uint8_t>(picture[at + 3]));
  }
  return {};
}

std::vector<uint8_t> SolidPixels(int width, int height, std::vector<uint8_t> pixel) {
  std::vector<uint8_t> out;
  out.reserve(static_cast<std::size_t>(width) * height * pixel.size());
  for (int i = 0; i < width * height; ++i) out.insert(out.end(), pixel.begin(), pixel.end());
  return out;
}

}  // namespace TestSupport
