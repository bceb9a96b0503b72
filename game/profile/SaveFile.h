#pragma once
// A save file that survives a crash: written whole to a temporary file and
// renamed over the old one, with the last good copy kept as "<name>.bak";
// read through a bounded reader, falling back to the copy when the file is
// missing or fails its checks.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/file/BinaryReader.h"

class SaveFile {
 public:
  // Parses one candidate into the caller's staging state and says whether
  // it holds; it may run twice (file, then copy), so it must start afresh.
  using Parser = std::function<bool(Orvik::BinaryReader&)>;
  enum class Source { None, Main, Backup };
  // Far above any save of ours; a larger file is damaged, not read.
  static constexpr std::size_t kMaxBytes = 16u * 1024u * 1024u;

  static std::string BackupName(const std::string& path) { return path + ".bak"; }

  static Source Read(const std::string& path, const Parser& parse);
  // The file being replaced becomes the copy only when it passes isGood, so
  // a damaged file never pushes out a good copy. Failures are logged.
  static bool Write(const std::string& path, const std::vector<unsigned char>& bytes, const Parser& isGood);
  // The file or its copy.
  static bool Exists(const std::string& path);
  // Removes the file and its copy; true when both are gone.
  static bool Remove(const std::string& path);
};
