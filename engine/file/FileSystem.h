#pragma once
// The interface every source of data files offers. The program reads files
// only through FileSysManager::FindFileData; the folder index
// (DirGetFiles, GetFullPath) is kept for tools and developers.
#include <string>

#include "engine/file/FileData.h"

namespace Orvik {

class FileSystem {
 public:
  virtual const std::string& GetTypeName() const = 0;
  // Reads the whole file at path into out; false when it is not there or
  // cannot be read whole.
  virtual bool LoadFile(const std::string& path, FileData& out, const char* mode) = 0;
  // Indexes the files of a folder by lower-cased name.
  virtual void DirGetFiles(const std::string& folder) = 0;
  // Folder + "/" + name of an indexed file, or "" when it is not indexed.
  virtual std::string GetFullPath(const std::string& name) = 0;

 protected:
  // Never deleted through the interface; the owner holds the real type.
  ~FileSystem() = default;
};

}  // namespace Orvik
