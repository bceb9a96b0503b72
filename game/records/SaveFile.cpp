#include "game/records/SaveFile.h"

#include <utility>

#include "engine/log/LogManager.h"
#include "engine/platform/DurableFile.h"
#include "engine/platform/UserFolders.h"

using Orvik::BinaryReader;
using Orvik::LogManager;
using Orvik::Platform::DurableFile;

namespace {

using Bytes = std::vector<unsigned char>;
using Why = DurableFile::Fault;

// Without a parser every file holds.
bool Holds(const Bytes& bytes, const SaveFile::Parser& parse) {
  if (!parse) return true;
  BinaryReader reader(bytes.data(), bytes.size());
  return parse(reader) && reader.Ok();
}

// False with why kNone when the bytes were read and do not hold.
bool ParseFile(const std::string& path, const SaveFile::Parser& parse, Why* why = nullptr) {
  Bytes bytes;
  return DurableFile::ReadAll(path, bytes, SaveFile::kMaxBytes, why) && Holds(bytes, parse);
}

// The file's bytes are what failed: they do not hold, or are more than any
// save of ours. Any other failure says nothing of them.
bool BytesFailed(Why why) { return why == Why::kNone || why == Why::kTooLarge; }

const char* Words(Why why) {
  switch (why) {
    case Why::kNoPermission: return "the system does not let the game at it";
    case Why::kNotAFile: return "it is no file";
    case Why::kDiskFull: return "the disk is full";
    default: return "the disk failed";
  }
}

SaveFile::Trouble WriteTrouble(Why why) {
  switch (why) {
    case Why::kNoPermission: return SaveFile::Trouble::kCannotWrite;
    case Why::kNotAFile: return SaveFile::Trouble::kNotAFile;
    case Why::kDiskFull: return SaveFile::Trouble::kDiskFull;
    default: return SaveFile::Trouble::kOther;
  }
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
}

// Moves a file that failed its checks to the first free damaged name. Before
// a save takes its name the move must last (beforeWrite); a move by a read
// that a crash undoes is simply made again by the next read.
bool KeepAside(const std::string& path, bool beforeWrite, Why* why = nullptr) {
  for (int n = 1; n <= SaveFile::kMaxDamagedCopies; ++n) {
    const std::string aside = SaveFile::DamagedName(path, n);
    if (DurableFile::Exists(aside)) continue;
    std::string error;
    if (!DurableFile::Rename(path, aside, error, why)) {
      LogManager::LogAlways("SaveFile: %s is damaged and stays where it is: %s", path.c_str(), error.c_str());
      return false;
    }
    LogManager::LogAlways("SaveFile: %s is damaged; kept as %s", path.c_str(), aside.c_str());
    if (beforeWrite) DurableFile::SyncFolderOf(aside);
    return true;
  }
  LogManager::LogAlways("SaveFile: %s is damaged and stays where it is: %d damaged copies are kept already",
                        path.c_str(), SaveFile::kMaxDamagedCopies);
  if (why) *why = Why::kOther;
  return false;
}

// Before a good file becomes the copy: a copy that fails its checks goes
// aside first. False when it cannot, or when the copy cannot be read, so
// that it is not written over.
bool ClearBackup(const std::string& backup, const SaveFile::Parser& isGood) {
  if (!isGood || !DurableFile::Exists(backup)) return true;
  Why why = Why::kNone;
  if (ParseFile(backup, isGood, &why) || why == Why::kMissing) return true;
  if (!BytesFailed(why)) {
    LogManager::LogAlways("SaveFile: %s cannot be read (%s); it is not written over", backup.c_str(), Words(why));
    return false;
  }
  return KeepAside(backup, true);
}

enum class Candidate { kHeld, kAbsent, kSetAside, kLeft };

// One of the file and its copy, read: held, not there, damaged and moved
// aside, or left where it is as it cannot be read (told in fault, unless it
// tells of an earlier candidate already).
Candidate ReadCandidate(const std::string& path, const SaveFile::Parser& parse, SaveFile::Fault* fault) {
  if (!DurableFile::NameTaken(path)) return Candidate::kAbsent;
  Why why = Why::kNotAFile;
  if (DurableFile::Exists(path)) {
    if (ParseFile(path, parse, &why)) return Candidate::kHeld;
    if (why == Why::kMissing) return Candidate::kAbsent;
    if (BytesFailed(why)) {
      KeepAside(path, false);
      return Candidate::kSetAside;
    }
  }
  LogManager::LogAlways("SaveFile: %s cannot be read (%s); it is left where it is", path.c_str(), Words(why));
  if (fault && fault->mTrouble == SaveFile::Trouble::kNone) {
    fault->mTrouble = why == Why::kNotAFile ? SaveFile::Trouble::kNotAFile : SaveFile::Trouble::kCannotRead;
    fault->mPath = path;
  }
  return Candidate::kLeft;
}

}  // namespace

std::string SaveFile::DamagedName(const std::string& path, int n) {
  return path + ".damaged" + (n > 1 ? "." + std::to_string(n) : std::string());
}

SaveFile::Source SaveFile::Read(const std::string& path, const Parser& parse, Fault* fault) {
  if (fault) *fault = Fault();
  if (path.empty()) return Source::None;
  const Candidate main = ReadCandidate(path, parse, fault);
  if (main == Candidate::kHeld) return Source::Main;
  const std::string backup = BackupName(path);
  if (!DurableFile::NameTaken(backup)) return Source::None;
  if (main != Candidate::kAbsent) {
    LogManager::LogAlways("SaveFile: %s %s; reading %s", path.c_str(),
                          main == Candidate::kSetAside ? "is damaged" : "cannot be read", backup.c_str());
  }
  return ReadCandidate(backup, parse, fault) == Candidate::kHeld ? Source::Backup : Source::None;
}

bool SaveFile::Write(const std::string& path, const Bytes& bytes, const Parser& isGood, Fault* fault) {
  Fault unused;
  Fault& told = fault ? *fault : unused;
  told = Fault();
  if (path.empty()) return false;
  const auto fail = [&](Trouble trouble, const std::string& where) {
    told = Fault{trouble, where};
    return false;
  };
  const std::string folder = FolderOf(path);
  if (!folder.empty() && !Orvik::Platform::UserFolders::MakeFolders(folder)) {
    LogManager::LogAlways("SaveFile: cannot make the folder %s", folder.c_str());
    return fail(Trouble::kCannotWrite, folder + "/");
  }
  Bytes old;
  bool rotate = false;
  if (DurableFile::Exists(path)) {
    Why why = Why::kNone;
    const bool read = DurableFile::ReadAll(path, old, kMaxBytes, &why);
    // Its bytes may be the newest the player has: never saved over unread.
    if (!read && why != Why::kMissing && !BytesFailed(why)) {
      LogManager::LogAlways("SaveFile: %s cannot be read (%s); it is not saved over", path.c_str(), Words(why));
      return fail(Trouble::kCannotRead, path);
    }
    rotate = read && Holds(old, isGood);
    if (!rotate && why != Why::kMissing && !KeepAside(path, true, &why)) {
      LogManager::LogAlways("SaveFile: %s is not saved over", path.c_str());
      return fail(WriteTrouble(why), path);
    }
  }
  std::string error;
  const std::string backup = BackupName(path);
  // The copy is written before the file is replaced: at every moment one of
  // them holds the last good save.
  if (rotate && ClearBackup(backup, isGood) && !DurableFile::Replace(backup, old, error)) {
    LogManager::LogAlways("SaveFile: %s", error.c_str());
  }
  Why why = Why::kNone;
  if (!DurableFile::Replace(path, bytes, error, &why)) {
    LogManager::LogAlways("SaveFile: %s", error.c_str());
    return fail(WriteTrouble(why), path);
  }
  if (!ParseFile(path, isGood)) {
    LogManager::LogAlways("SaveFile: %s does not read back as written; %s is kept", path.c_str(), backup.c_str());
    return fail(Trouble::kOther, path);
  }
  return true;
}

bool SaveFile::Exists(const std::string& path) {
  return !path.empty() && (DurableFile::Exists(path) || DurableFile::Exists(BackupName(path)));
}

bool SaveFile::Remove(const std::string& path) {
  if (path.empty()) return false;
  // Both go, even when the first cannot.
  const bool mainGone = DurableFile::Remove(path);
  const bool backupGone = DurableFile::Remove(BackupName(path));
  const bool gone = mainGone && backupGone;
  DurableFile::SyncFolderOf(path);
  if (!gone) LogManager::LogAlways("SaveFile: cannot remove %s", path.c_str());
  return gone;
}

bool SaveFile::Copy(const std::string& from, const std::string& to) {
  if (from.empty() || to.empty()) return false;
  if (Exists(to)) {
    LogManager::LogAlways("SaveFile: %s is taken; %s is not copied there", to.c_str(), from.c_str());
    return false;
  }
  for (const auto& [source, target] : {std::pair{from, to}, std::pair{BackupName(from), BackupName(to)}}) {
    if (!DurableFile::Exists(source)) continue;
    Bytes bytes;
    std::string error;
    if (!DurableFile::ReadAll(source, bytes, kMaxBytes) || !DurableFile::Replace(target, bytes, error)) {
      LogManager::LogAlways("SaveFile: cannot copy %s to %s %s", source.c_str(), target.c_str(), error.c_str());
      Remove(to);
      return false;
    }
  }
  return true;
}

std::string SaveFile::NewestDamaged(const std::string& path) {
  if (path.empty()) return {};
  // Copies take the first free number: the highest in use is the last kept
  // unless the player has cleared lower ones.
  std::string newest;
  for (int n = 1; n <= kMaxDamagedCopies; ++n) {
    const std::string aside = DamagedName(path, n);
    if (DurableFile::Exists(aside)) newest = aside;
  }
  return newest;
}
