#pragma once
// Finds data files: each search folder in the order it was added, then the
// name as given. Relative folders and names are taken against the start
// folder (the current folder when the manager was made, or the one given),
// so the process's current folder is never changed.
#include <string>
#include <vector>

#include "engine/file/FileData.h"
#include "engine/file/FileSysLocal.h"
#include "engine/util/Singleton.h"

namespace Orvik {

class FileSysManager : public Singleton<FileSysManager> {
 public:
  FileSysManager();
  explicit FileSysManager(const std::string& startFolder);
  ~FileSysManager();

  // Appends the folder unless the very same string is already listed
  // ("Media" and "media" are two entries).
  void AddSearchPath(const std::string& folder);

  // Reads the first match of name into out. A name found nowhere returns
  // false without a report; the caller decides what that means.
  bool FindFileData(const std::string& name, FileData& out, const char* mode = "rb");

  // Called by whatever writes a file where data may be looked up, so the
  // lookup's kept folder listing learns the new name.
  void NoteWritten(const std::string& path) { mFileSystem.NoteWritten(path); }

  const std::vector<std::string>& GetSearchPaths() const { return mSearchPaths; }
  const std::string& GetStartFolder() const { return mStartFolder; }
  FileSysLocal& GetFileSystem() { return mFileSystem; }

 private:
  std::vector<std::string> mSearchPaths;
  FileSysLocal mFileSystem;
  std::string mStartFolder;
};

inline FileSysManager* _GetFileSysManager() {
  return Singleton<FileSysManager>::Get("Orvik.dll", "Source\\File\\FileSysManager", 18, "FileSysManager");
}

}  // namespace Orvik
