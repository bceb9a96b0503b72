#pragma once
// How much the disk holding a folder can still take, asked before work
// that writes much, so that it is refused whole rather than left half
// done on a full disk.
#include <cstdint>
#include <optional>
#include <string>

namespace Orvik::Platform {

class DiskSpace {
 public:
  // The bytes an unprivileged program may still write on the file system
  // of the folder; nothing when it cannot be told.
  static std::optional<uint64_t> FreeBytes(const std::string& folder);
};

}  // namespace Orvik::Platform
