#pragma once
// Reads an image file whole through the engine's file system.
#include <cstdint>
#include <string>
#include <vector>

namespace Orvik {

class ImageFile {
 public:
  // False when the file cannot be found or read.
  static bool Read(const std::string& file, std::vector<uint8_t>& bytes);
};

}  // namespace Orvik
