/*
 * Resolves a data file name by trying it under each search folder in turn and then on its own,
 * stopping at the first load that succeeds; FileSysLocal does the disk work.
 */
#include "engine/file/FileSysManager.h"

#include <algorithm>
#include <filesystem>

#include "engine/log/LogManager.h"

namespace Orvik {

namespace {
std::string ForwardSlashes(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

std::string CurrentFolder() {
  // The error_code overload reports a failed query as an empty path instead of throwing.
  std::error_code ec;
  return std::filesystem::current_path(ec).string();
}
}  // namespace

FileSysManager::FileSysManager() : FileSysManager(CurrentFolder()) {}

FileSysManager::FileSysManager(const std::string& startFolder)
    : mFileSystem(startFolder), mStartFolder(startFolder) {}

FileSysManager::~FileSysManager() {
  mSearchPaths.clear();
  mFileSystem.ClearIndex();
}

void FileSysManager::AddSearchPath(const std::string& folder) {
  if (std::find(mSearchPaths.begin(), mSearchPaths.end(), folder) == mSearchPaths.end()) {
    mSearchPaths.push_back(folder);
  }
}

bool FileSysManager::FindFileData(const std::string& name, FileData& out, const char* mode) {
  if (name.empty()) {
    LogManager::LogAlways("FileSysManager::FindFileData: empty file name");
    return false;
  }
  const std::string normal = ForwardSlashes(name);
  for (const std::string& folder : mSearchPaths) {
    // Folder "Media" and name "gui\a.png" are tried as "Media/gui/a.png"; a failed load just moves
    // on to the next folder.
    if (mFileSystem.LoadFile(ForwardSlashes(folder) + "/" + normal, out, mode)) return true;
  }
  return mFileSystem.LoadFile(normal, out, mode);
}

}  // namespace Orvik
