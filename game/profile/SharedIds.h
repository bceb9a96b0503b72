#pragma once
// Players listed with one id read and write the same files: deleting one
// deleted the other's farm. Each after the first gets an id of their own,
// with a copy of the files they played. The copies are made all or none:
// a share that cannot be undone whole stays a share, which deleting a
// player already spares. The copies under way are named in a journal
// first, so that a run killed while making them is undone at the next
// start.
#include <cstdint>
#include <optional>
#include <string>

#include "game/profile/UsersFile.h"
#include "game/records/SaveFile.h"

class SharedIds {
 public:
  // The copies together may take this much: far above the files of any of
  // our players, so only files out of all proportion are refused.
  static constexpr uint64_t kMaxCopyBytes = SaveFile::kMaxBytes;
  // What the copies must leave free on the disk, for the saves after them.
  static constexpr uint64_t kKeepFree = 2 * SaveFile::kMaxBytes;

  // Each player after the first of an id gets an id from next on, that
  // player's files copied to it first; freeBytes is what the save folder's
  // disk can still take (nothing when unknown: no copy is made). The list
  // is written with the new ids at once, or a next run would copy again.
  // When a copy or the list cannot be written, every copy made goes and
  // the ids stay shared.
  static void GiveEachTheirOwn(UsersFile& data, uint64_t next, const std::string& folder,
                               const std::string& usersFile, std::optional<uint64_t> freeBytes);
  // Ends the copies a killed run left in the folder's journal, before
  // anything counts the ids of its files: a copy whose id the list gives
  // a player was finished and stays; any other is removed with its
  // temporary files. List null: no list could be read, and a copy is
  // removed only when its files hold nothing but their source's bytes.
  // Then the journal goes.
  static void SettleUnfinished(const std::string& folder, const UsersFile* list);
};
