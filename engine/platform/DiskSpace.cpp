/*
 * Multiplies the blocks open to unprivileged users by the fragment size statvfs counts them in,
 * both widened to 64 bits.
 */
#include "engine/platform/DiskSpace.h"

#include <sys/statvfs.h>

namespace Orvik::Platform {

std::optional<uint64_t> DiskSpace::FreeBytes(const std::string& folder) {
  struct statvfs info{};
  if (::statvfs(folder.c_str(), &info) != 0) return std::nullopt;
  return static_cast<uint64_t>(info.f_bavail) * static_cast<uint64_t>(info.f_frsize);
}

}  // namespace Orvik::Platform
