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

// Without a parser every file holds.
bool Holds(const Bytes& bytes, const SaveFile::Parser& parse) {
  if (!parse) return true;
  BinaryReader reader(bytes.data(), bytes.size());
  return parse(reader) && reader.Ok();
}

bool ParseFile(const std::string& path, const SaveFile::Parser& parse) {
  Bytes bytes;
  return DurableFile::ReadAll(path, bytes, SaveFile::kMaxBytes) && Holds(bytes, parse);
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
}

// Moves a file that failed its checks to the first free damaged name. Before
// a save takes its name the move must last (beforeWrite); a move by a read
// that a crash undoes is simply made again by the next read.
bool KeepAside(const std::string& path, bool beforeWrite) {
  for (int n = 1; n <= SaveFile::kMaxDamagedCopies; ++n) {
    const std::string aside = SaveFile::DamagedName(path, n);
    if (DurableFile::Exists(aside)) continue;
    std::string error;
    if (!DurableFile::Rename(path, aside, error)) {
      LogManager::LogAlways("SaveFile: %s is damaged and stays where it is: %s", path.c_str(), error.c_str());
      return false;
    }
    LogManager::LogAlways("SaveFile: %s is damaged; kept as %s", path.c_str(), aside.c_str());
    if (beforeWrite) DurableFile::SyncFolderOf(aside);
    return true;
  }
  LogManager::LogAlways("SaveFile: %s is damaged and stays where it is: %d damaged copies are kept already",
                        path.c_str(), SaveFile::kMaxDamagedCopies);
  return false;
}

// Before a good file becomes the copy: a copy that fails its checks goes
// aside first. False when it cannot, so that it is not written over.
bool ClearBackup(const std::string& backup, const SaveFile::Parser& isGood) {
  if (!isGood || !DurableFile::Exists(backup) || ParseFile(backup, isGood)) return true;
  return KeepAside(backup, true);
}

}  // namespace

std::string SaveFile::DamagedName(const std::string& path, int n) {
  return path + ".damaged" + (n > 1 ? "." + std::to_string(n) : std::string());
}

SaveFile::Source SaveFile::Read(const std::string& path, const Parser& parse) {
  if (path.empty()) return Source::None;
  const bool mainThere = DurableFile::Exists(path);
  if (mainThere) {
    if (ParseFile(path, parse)) return Source::Main;
    KeepAside(path, false);
  }
  const std::string backup = BackupName(path);
  if (!DurableFile::Exists(backup)) return Source::None;
  if (mainThere) LogManager::LogAlways("SaveFile: %s is damaged; reading %s", path.c_str(), backup.c_str());
  if (ParseFile(backup, parse)) return Source::Backup;
  KeepAside(backup, false);
  return Source::None;
}

bool SaveFile::Write(const std::string& path, const Bytes& bytes, const Parser& isGood) {
  if (path.empty()) return false;
  const std::string folder = FolderOf(path);
  if (!folder.empty() && !Orvik::Platform::UserFolders::MakeFolders(folder)) {
    LogManager::LogAlways("SaveFile: cannot make the folder %s", folder.c_str());
    return false;
  }
  Bytes old;
  bool rotate = false;
  if (DurableFile::Exists(path)) {
    rotate = DurableFile::ReadAll(path, old, kMaxBytes) && Holds(old, isGood);
    if (!rotate && !KeepAside(path, true)) {
      LogManager::LogAlways("SaveFile: %s is not saved over", path.c_str());
      return false;
    }
  }
  std::string error;
  const std::string backup = BackupName(path);
  // The copy is written before the file is replaced: at every moment one of
  // them holds the last good save.
  if (rotate && ClearBackup(backup, isGood) && !DurableFile::Replace(backup, old, error)) {
    LogManager::LogAlways("SaveFile: %s", error.c_str());
  }
  if (!DurableFile::Replace(path, bytes, error)) {
    LogManager::LogAlways("SaveFile: %s", error.c_str());
    return false;
  }
  if (!ParseFile(path, isGood)) {
    LogManager::LogAlways("SaveFile: %s does not read back as written; %s is kept", path.c_str(), backup.c_str());
    return false;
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
