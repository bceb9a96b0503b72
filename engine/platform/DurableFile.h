#pragma once
// Stands in for writing a file with fopen "wb": the new contents go to a
// temporary file in the same folder, are synced to the disk and renamed
// over the old file, and the folder is synced, so after a crash or a power
// cut the file holds either its old or its new contents, never a mix.
#include <cstddef>
#include <string>
#include <vector>

namespace Orvik::Platform {

class DurableFile {
 public:
  // Replaces path with bytes. False, with errno's text in error, when any
  // step failed; the old file is then still in place.
  static bool Replace(const std::string& path, const std::vector<unsigned char>& bytes, std::string& error);
  // Gives the file the name to, which nothing may hold yet. The folder is
  // not synced: the caller's next Replace or SyncFolderOf in that folder
  // makes the rename last. False, with the reason in error, when to is
  // taken or the rename fails; the file then keeps its name.
  static bool Rename(const std::string& from, const std::string& to, std::string& error);
  // The whole file; false when it cannot be read (a missing file included).
  static bool ReadAll(const std::string& path, std::vector<unsigned char>& out, std::size_t maxBytes);
  static bool Exists(const std::string& path);
  // Removes the file; true when it is gone (or was never there).
  static bool Remove(const std::string& path);
  // Syncs the folder holding path, so a rename or removal in it lasts.
  static void SyncFolderOf(const std::string& path);
};

}  // namespace Orvik::Platform
