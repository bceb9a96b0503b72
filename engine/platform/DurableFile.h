#pragma once
// Stands in for writing a file with fopen "wb": the new contents go to a
// temporary file in the same folder, are synced to the disk and renamed
// over the old file, and the folder is synced, so after a crash or a power
// cut the file holds either its old or its new contents, never a mix.
//
// A program that writes through here ignores SIGXFSZ from its start: a
// write past its file size limit (ulimit -f) then fails with EFBIG, told
// as a full disk, where the signal would end the program half way through
// a file, with nothing said.
#include <cstddef>
#include <string>
#include <vector>

namespace Orvik::Platform {

class DurableFile {
 public:
  // Why a file could not be read or written, in the terms its user is told.
  enum class Fault {
    kNone,
    kMissing,       // nothing has the name
    kNoPermission,  // the system refuses the access, or the disk is read-only
    kNotAFile,      // a folder or another thing that is no file has the name
    kDiskFull,      // no room left, or the user's share of it used up
    kTooLarge,      // larger than the reader takes
    kOther,         // the disk failed in another way
  };

  // Replaces path with bytes. False, with errno's text in error and its
  // kind in fault, when any step failed; the old file is then still in
  // place.
  static bool Replace(const std::string& path, const std::vector<unsigned char>& bytes, std::string& error,
                      Fault* fault = nullptr);
  // Gives the file the name to, which nothing may hold yet. The folder is
  // not synced: the caller's next Replace or SyncFolderOf in that folder
  // makes the rename last. False, with the reason in error and fault, when
  // to is taken or the rename fails; the file then keeps its name.
  static bool Rename(const std::string& from, const std::string& to, std::string& error, Fault* fault = nullptr);
  // The whole file; false, with the reason in fault, when it cannot be
  // read (a missing file included).
  static bool ReadAll(const std::string& path, std::vector<unsigned char>& out, std::size_t maxBytes,
                      Fault* fault = nullptr);
  // A regular file has the name.
  static bool Exists(const std::string& path);
  // Anything has the name: a file, a folder, a link.
  static bool NameTaken(const std::string& path);
  // Removes the file; true when it is gone (or was never there).
  static bool Remove(const std::string& path);
  // Syncs the folder holding path, so a rename or removal in it lasts.
  static void SyncFolderOf(const std::string& path);
  // Where Replace writes path's new contents before the rename; a crash
  // may leave it behind.
  static std::string TemporaryName(const std::string& path) { return path + ".tmp"; }
};

}  // namespace Orvik::Platform
