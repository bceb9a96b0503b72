#include "engine/render/ImageFile.h"

#include <fstream>
#include <iterator>

namespace Orvik {

bool ImageFile::Read(const std::string& file, std::vector<uint8_t>& bytes) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !bytes.empty();
}

}  // namespace Orvik
