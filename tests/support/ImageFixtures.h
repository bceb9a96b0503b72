#pragma once
// Small images encoded in memory for texture tests: PNG through libpng and
// JPEG through libjpeg, from plain pixel arrays.
#include <cstdint>
#include <string>
#include <vector>

namespace TestSupport {

// RGBA bytes, rows from the top.
std::string EncodePng(int width, int height, const std::vector<uint8_t>& rgba);
enum class JpegScans {
  Baseline,
  Progressive,  // libjpeg's usual progression
  // One DC scan at full precision, then one AC scan: a picture of one colour
  // takes its fewest bytes, one bit a block.
  LeanestProgressive,
};
// components 3 (RGB bytes) or 1 (grey bytes), rows from the top.
std::string EncodeJpeg(int width, int height, int components, const std::vector<uint8_t>& pixels,
                       int quality = 100, JpegScans scans = JpegScans::Baseline);
// The same PNG or JPEG with side x side in its header (a PNG's header
// checksum mended; a JPEG's first baseline or progressive frame header).
std::string ClaimingSize(std::string picture, uint32_t side);
// A width x height block of one colour.
std::vector<uint8_t> SolidPixels(int width, int height, std::vector<uint8_t> pixel);

}  // namespace TestSupport
