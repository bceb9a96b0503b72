/*
 * Loads whole image files into memory and checks picture dimensions against a limit before
 * decoding.
 */
#include "engine/render/ImageFile.h"

#include <algorithm>

#include "engine/file/FileSysManager.h"
#include "engine/log/LogManager.h"

namespace Orvik {

bool ImageFile::Read(const std::string& file, std::vector<uint8_t>& bytes) {
  FileSysManager* files = _GetFileSysManager();
  FileData data;
  // An empty file counts as a failure, and bytes is then left unchanged.
  if (!files || !files->FindFileData(file, data, "rb") || !data.IsLoaded() || data.Size() <= 0) return false;
  bytes.assign(data.Bytes(), data.Bytes() + data.Size());
  return true;
}

bool ImageFile::SizeAllowed(const char* format, uint32_t width, uint32_t height, int32_t maxSide) {
  // Clamped before the cast, since a maxSide of -1 would otherwise become 4294967295 and admit any
  // size.
  const auto limit = static_cast<uint32_t>(std::clamp(maxSide, 1, kMaxSide));
  if (width >= 1 && height >= 1 && width <= limit && height <= limit) return true;
  LogManager::LogAlways("%s of %u x %u refused: the largest side is %u", format, width, height, limit);
  return false;
}

}  // namespace Orvik
