#include "engine/render/ImageFile.h"

#include "engine/file/FileSysManager.h"

namespace Orvik {

bool ImageFile::Read(const std::string& file, std::vector<uint8_t>& bytes) {
  FileSysManager* files = _GetFileSysManager();
  FileData data;
  if (!files || !files->FindFileData(file, data, "rb") || !data.IsLoaded() || data.Size() <= 0) return false;
  bytes.assign(data.Bytes(), data.Bytes() + data.Size());
  return true;
}

}  // namespace Orvik
