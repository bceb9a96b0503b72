#pragma once
// A save file that survives a crash and a damaged disk: written whole to a
// temporary file and renamed over the old one, with the last good copy kept
// as "<name>.bak"; read through a bounded reader, falling back to the copy
// when the file is missing or fails its checks. A file that fails its
// checks is never deleted, rotated into the copy or written over: it is
// moved aside as "<name>.damaged" (then ".damaged.2", ...), where no later
// save touches it, and the log says so. A file that the system does not
// let the game read is no damaged file: it stays where it is, and nothing
// is saved over it, as its bytes may be the newest the player has.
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
  // What kept a file from being read or written, as the player is told.
  enum class Trouble {
    kNone,
    kCannotRead,   // a file is there that cannot be read; left as it is
    kNotAFile,     // a folder, or other thing that is no file, has its name
    kCannotWrite,  // the game may not write in the folder
    kDiskFull,
    kOther,        // the disk failed otherwise, or gave back other bytes
    kTroubles
  };
  struct Fault {
    Trouble mTrouble = Trouble::kNone;
    std::string mPath;  // the file, or the folder that could not be made
  };
  // Far above any save of ours; a larger file is damaged, not read.
  static constexpr std::size_t kMaxBytes = 16u * 1024u * 1024u;
  // Damaged copies kept of one name. Every copy may hold progress that no
  // other one has, so none replaces another; with all of them taken, a
  // damaged file stays where it is and is not saved over.
  static constexpr int kMaxDamagedCopies = 100;

  static std::string BackupName(const std::string& path) { return path + ".bak"; }
  // The n-th damaged copy of path, n from 1.
  static std::string DamagedName(const std::string& path, int n);

  // A candidate that fails parse is moved aside as damaged; one that cannot
  // be read at all stays, and fault says why (the file's, else its copy's).
  static Source Read(const std::string& path, const Parser& parse, Fault* fault = nullptr);
  // The file being replaced becomes the copy when it passes isGood, and is
  // moved aside as damaged when it does not (nothing is written when it
  // cannot be); a copy that fails isGood is moved aside before a good file
  // replaces it. The new file is read back through isGood: false when it
  // does not hold, the copy staying as it was. A file there that cannot be
  // read is not saved over. Failures are logged, and told in fault.
  static bool Write(const std::string& path, const std::vector<unsigned char>& bytes, const Parser& isGood,
                    Fault* fault = nullptr);
  // The file or its copy.
  static bool Exists(const std::string& path);
  // Removes the file and its copy, true when both are gone; damaged copies
  // stay for the player.
  static bool Remove(const std::string& path);
  // Copies the file and its copy, those that are there, to another name
  // that holds nothing yet, each durably. False when one cannot be copied;
  // nothing of the new name is left then.
  static bool Copy(const std::string& from, const std::string& to);
  // The damaged copy of path with the highest number, or empty when none
  // is kept.
  static std::string NewestDamaged(const std::string& path);
};
