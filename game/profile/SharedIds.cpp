#include "game/profile/SharedIds.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "engine/log/LogManager.h"
#include "engine/platform/DurableFile.h"
#include "game/profile/CopyJournal.h"
#include "game/profile/SlotFiles.h"

using Orvik::LogManager;
using Orvik::Platform::DurableFile;

namespace {

using Copy = CopyJournal::Copy;

// What an id's files and their copies take.
uint64_t BytesOf(const std::string& folder, uint32_t id) {
  uint64_t bytes = 0;
  for (int slot = 1; slot <= SlotFiles::kSlots; ++slot) {
    const std::string path = SlotFiles::Path(folder, slot, id);
    for (const std::string& file : {path, SaveFile::BackupName(path)}) {
      std::error_code error;
      const auto size = std::filesystem::file_size(file, error);
      if (!error) bytes += size;
    }
  }
  return bytes;
}

// Every file of the copy's id, the temporary ones of a write cut short too.
void RemoveCopy(const std::string& folder, const Copy& copy) {
  SlotFiles::RemoveAll(folder, copy.mTo);
  for (int slot = 1; slot <= SlotFiles::kSlots; ++slot) {
    const std::string path = SlotFiles::Path(folder, slot, copy.mTo);
    DurableFile::Remove(DurableFile::TemporaryName(path));
    DurableFile::Remove(DurableFile::TemporaryName(SaveFile::BackupName(path)));
  }
  DurableFile::SyncFolderOf(SlotFiles::Path(folder, 1, copy.mTo));
}

// Every file of the copy's id holds its source's bytes, a temporary one of
// a write cut short the first of them: nothing of it can be the player's
// own. A file whose source is gone, or that cannot be read, is no copy.
bool HoldsOnlyCopiedBytes(const std::string& folder, const Copy& copy) {
  for (int slot = 1; slot <= SlotFiles::kSlots; ++slot) {
    const std::string from = SlotFiles::Path(folder, slot, copy.mFrom);
    const std::string to = SlotFiles::Path(folder, slot, copy.mTo);
    for (const auto& [source, target] :
         {std::pair{from, to}, std::pair{SaveFile::BackupName(from), SaveFile::BackupName(to)}}) {
      for (const bool temporary : {false, true}) {
        const std::string made = temporary ? DurableFile::TemporaryName(target) : target;
        if (!DurableFile::NameTaken(made)) continue;
        std::vector<unsigned char> copied, original;
        if (!DurableFile::ReadAll(made, copied, SaveFile::kMaxBytes) ||
            !DurableFile::ReadAll(source, original, SaveFile::kMaxBytes))
          return false;
        if (temporary ? copied.size() > original.size() || !std::equal(copied.begin(), copied.end(), original.begin())
                      : copied != original)
          return false;
      }
    }
  }
  return true;
}

void RemoveCopies(const std::string& folder, const std::vector<Copy>& copies) {
  for (const Copy& copy : copies) RemoveCopy(folder, copy);
}

// The journal goes once its copies are finished or undone; its removal
// lasting is what ends them.
void EndJournal(const std::string& folder) {
  const std::string journal = CopyJournal::PathIn(folder);
  if (!DurableFile::Remove(journal)) LogManager::LogAlways("Profile: cannot remove %s", journal.c_str());
  DurableFile::SyncFolderOf(journal);
}

}  // namespace

void SharedIds::GiveEachTheirOwn(UsersFile& data, uint64_t next, const std::string& folder,
                                 const std::string& usersFile, std::optional<uint64_t> freeBytes) {
  UsersFile mended = data;
  std::set<uint32_t> seen;
  std::vector<Copy> copies;
  for (UserList::Item& user : mended.mUsers) {
    if (seen.insert(user.mId).second) continue;
    if (next > UINT32_MAX) {
      LogManager::LogAlways("Profile: no id is left for a player who shares id %u", user.mId);
      continue;
    }
    copies.push_back({user.mId, static_cast<uint32_t>(next)});
    user.mId = static_cast<uint32_t>(next);
    ++next;
  }
  if (copies.empty()) return;

  // Measured before anything is written: work too large for the disk is
  // refused whole, never left half done on it.
  std::map<uint32_t, uint64_t> sizes;
  uint64_t bytes = 0;
  for (const Copy& copy : copies) {
    auto found = sizes.find(copy.mFrom);
    if (found == sizes.end()) found = sizes.emplace(copy.mFrom, BytesOf(folder, copy.mFrom)).first;
    bytes += found->second;
  }
  if (bytes > kMaxCopyBytes || !freeBytes || *freeBytes < kKeepFree || *freeBytes - kKeepFree < bytes) {
    LogManager::LogAlways(
        "Profile: copying the files of %zu players who share an id takes %llu bytes, more than the disk can spare; "
        "they keep the shared ids",
        copies.size(), static_cast<unsigned long long>(bytes));
    return;
  }

  // Named before the first byte is copied: a kill from here on leaves files
  // the next start finds and removes.
  CopyJournal journal;
  journal.mCopies = copies;
  std::string error;
  if (!DurableFile::Replace(CopyJournal::PathIn(folder), journal.Write(), error)) {
    LogManager::LogAlways("Profile: %s; players who share an id keep it", error.c_str());
    return;
  }
  for (std::size_t i = 0; i < copies.size(); ++i) {
    const Copy& copy = copies[i];
    bool copied = true;
    for (int slot = 1; slot <= SlotFiles::kSlots && copied; ++slot)
      copied = SaveFile::Copy(SlotFiles::Path(folder, slot, copy.mFrom), SlotFiles::Path(folder, slot, copy.mTo));
    if (!copied) {
      LogManager::LogAlways("Profile: the files of id %u cannot be copied; the copies made go and the ids stay shared",
                            copy.mFrom);
      RemoveCopies(folder, std::vector<Copy>(copies.begin(), copies.begin() + static_cast<std::ptrdiff_t>(i) + 1));
      EndJournal(folder);
      return;
    }
    LogManager::LogAlways("Profile: a player who shared id %u gets id %u and a copy of the files", copy.mFrom,
                          copy.mTo);
  }
  mended.mNextId = UsersFile::StoredNextId(std::max<uint64_t>(data.mNextId, next));
  bool ok = false;
  const std::vector<unsigned char> written = mended.Write(ok);
  UsersFile check;
  if (ok &&
      SaveFile::Write(usersFile, written, [&](Orvik::BinaryReader& file) { return UsersFile::Parse(file, check); })) {
    data = std::move(mended);
    EndJournal(folder);
    return;
  }
  LogManager::LogAlways("Profile: the user list cannot be written; players keep their shared ids");
  RemoveCopies(folder, copies);
  EndJournal(folder);
}

void SharedIds::SettleUnfinished(const std::string& folder, const UsersFile* list) {
  const std::string path = CopyJournal::PathIn(folder);
  if (!DurableFile::Exists(path)) return;
  std::vector<unsigned char> bytes;
  CopyJournal journal;
  bool read = DurableFile::ReadAll(path, bytes, SaveFile::kMaxBytes);
  if (read) {
    Orvik::BinaryReader reader(bytes.data(), bytes.size());
    read = CopyJournal::Parse(reader, journal);
  }
  if (!read) {
    // Written whole or not at all, it is damaged only by the disk: what it
    // named cannot be told, so nothing is removed for it.
    LogManager::LogAlways("Profile: %s cannot be read; the copies it named are left as they are", path.c_str());
    EndJournal(folder);
    return;
  }
  const auto listed = [list](uint32_t id) {
    return list && std::any_of(list->mUsers.begin(), list->mUsers.end(),
                               [id](const UserList::Item& user) { return user.mId == id; });
  };
  for (const Copy& copy : journal.mCopies) {
    if (listed(copy.mTo)) {
      LogManager::LogAlways("Profile: the copy of id %u's files for id %u was finished before the game ended",
                            copy.mFrom, copy.mTo);
      continue;
    }
    // With no list to say whose they are, the files of the id may be a
    // player's own, left beside a journal by a copied folder or a damaged
    // disk: only bytes that are their source's are known to be the copy's.
    if (!list && !HoldsOnlyCopiedBytes(folder, copy)) {
      LogManager::LogAlways("Profile: the files of id %u are not a copy of id %u's, and no list says whose they are; "
                            "they stay", copy.mTo, copy.mFrom);
      continue;
    }
    LogManager::LogAlways("Profile: the copy of id %u's files for id %u was cut short; what it made is removed",
                          copy.mFrom, copy.mTo);
    RemoveCopy(folder, copy);
  }
  EndJournal(folder);
}
