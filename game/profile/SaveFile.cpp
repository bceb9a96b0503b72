/*
 * Reads, replaces and removes a save file together with its backup. Reading tries the main file
 * and falls back to the backup; writing checks the old main file before letting it become the
 * backup. The caller's parser decides what counts as intact.
 */
#include "game/profile/SaveFile.h"

#include "engine/log/LogManager.h"
#include "engine/platform/DurableFile.h"
#include "engine/platform/UserFolders.h"

using Orvik::BinaryReader;
using Orvik::LogManager;
using Orvik::Platform::DurableFile;

namespace {

bool ParseFile(const std::string& path, const SaveFile::Parser& parse) {
  std::vector<unsigned char> bytes;
  if (!DurableFile::ReadAll(path, bytes, SaveFile::kMaxBytes)) return false;
  BinaryReader reader(bytes.data(), bytes.size());
  return parse(reader) && reader.Ok();
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // "a/b.dat" gives "a"; "b.dat" and "/b.dat" give an empty string, so Write makes no folder.
  return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
}

}  // namespace

// parse can run twice in one call, so it must cope with values left by a failed first run.
SaveFile::Source SaveFile::Read(const std::string& path, const Parser& parse) {
  if (path.empty()) return Source::None;
  const bool mainThere = DurableFile::Exists(path);
  if (mainThere && ParseFile(path, parse)) return Source::Main;
  const std::string backup = BackupName(path);
  if (!DurableFile::Exists(backup)) return Source::None;
  if (mainThere) LogManager::LogAlways("SaveFile: %s is damaged; reading %s", path.c_str(), backup.c_str());
  if (ParseFile(backup, parse)) return Source::Backup;
  LogManager::LogAlways("SaveFile: %s is damaged too", backup.c_str());
  return Source::None;
}

bool SaveFile::Write(const std::string& path, const std::vector<unsigned char>& bytes, const Parser& isGood) {
  if (path.empty()) return false;
  const std::string folder = FolderOf(path);
  if (!folder.empty() && !Orvik::Platform::UserFolders::MakeFolders(folder)) {
    LogManager::LogAlways("SaveFile: cannot make the folder %s", folder.c_str());
    return false;
  }
  // Here isGood judges the old file, not the new bytes: a damaged main file must not displace an
  // older good backup. Without isGood, mere existence is enough.
  const bool keepBackup = DurableFile::Exists(path) && (!isGood || ParseFile(path, isGood));
  std::string error;
  if (!DurableFile::Replace(path, bytes, BackupName(path), keepBackup, error)) {
    LogManager::LogAlways("SaveFile: %s", error.c_str());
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
  // A backup left behind would let Read bring the removed save back.
  const bool backupGone = DurableFile::Remove(BackupName(path));
  const bool gone = mainGone && backupGone;
  DurableFile::SyncFolderOf(path);
  if (!gone) LogManager::LogAlways("SaveFile: cannot remove %s", path.c_str());
  return gone;
}
