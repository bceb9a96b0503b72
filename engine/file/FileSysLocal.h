#pragma once
// Data files on the local disk. The data was written for a case-insensitive
// file system, so a name that does not match exactly is resolved one path
// component at a time against the real entries, ignoring ASCII case; "\" in
// a name is read as "/". Relative paths are taken against the base folder
// (the start folder), never against whatever the current folder is, so
// loader threads and code that changes the current folder cannot disturb it.
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/file/FileSystem.h"

namespace Orvik {

class FileSysLocal : public FileSystem {
 public:
  // The base folder defaults to the current folder at construction.
  FileSysLocal();
  explicit FileSysLocal(std::filesystem::path baseFolder);
  ~FileSysLocal() = default;

  const std::string& GetTypeName() const override;
  bool LoadFile(const std::string& path, FileData& out, const char* mode) override;
  void DirGetFiles(const std::string& folder) override;
  std::string GetFullPath(const std::string& name) override;

  void SetBaseFolder(std::filesystem::path baseFolder) { mBaseFolder = std::move(baseFolder); }
  const std::filesystem::path& GetBaseFolder() const { return mBaseFolder; }
  void ClearIndex();

  // Drops the kept listing of the folder a written file lies in, so the
  // next lookup there sees the new name. Folder listings are otherwise
  // kept while the folder's modification time stays the same.
  void NoteWritten(const std::string& path);

  // The existing entry a data path names, matching each component
  // exactly first and then without regard to ASCII case; empty when some
  // component has no match.
  std::optional<std::filesystem::path> Resolve(const std::string& path) const;

 private:
  // The names of one folder by their lower-case form (the smallest name
  // where several differ only in case), and the folder's time when read.
  struct Listing {
    std::filesystem::file_time_type mTime;
    std::unordered_map<std::string, std::string> mNames;
  };

  std::optional<std::filesystem::path> FindIgnoringCase(const std::filesystem::path& folder,
                                                        const std::string& component) const;

  std::map<std::string, std::string> mFiles;
  std::filesystem::path mBaseFolder;
  // Lookups come from the main thread and from loader threads.
  mutable std::mutex mListingsMutex;
  mutable std::unordered_map<std::string, Listing> mListings;
};

}  // namespace Orvik
