/*
 * Finds the user's data folder from the environment and creates folder paths one level at a time.
 */
#include "engine/platform/UserFolders.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

namespace Orvik::Platform {

namespace {

bool IsAbsolute(const char* path) { return path && path[0] == '/'; }

bool IsFolder(const std::string& path) {
  struct stat info{};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

bool UserFolders::GetDataHome(std::string& out) {
  // The XDG rules ignore a relative value.
  if (const char* data = std::getenv("XDG_DATA_HOME"); IsAbsolute(data)) {
    out = data;
    return true;
  }
  if (const char* home = std::getenv("HOME"); IsAbsolute(home)) {
    out = std::string(home) + "/.local/share";
    return true;
  }
  return false;
}

bool UserFolders::MakeFolders(const std::string& path) {
  if (path.empty()) return false;
  // Searching from index 1 skips the root's slash: "/a/b" makes "/a", then "/a/b" when no slash is
  // left.
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  // EEXIST is also what mkdir reports for a plain file of that name, so only this check tells that
  // the path is a folder.
  return IsFolder(path);
}

}  // namespace Orvik::Platform
