/*
 * Remembers for each kind one path of a damaged copy, looked up only when the file itself is
 * absent; First scans the kinds in enum order.
 */
#include "game/profile/DamagedSaves.h"

#include "game/records/SaveFile.h"

namespace {

// The newest damaged copy of the file, else of its copy.
std::string KeptCopy(const std::string& path) {
  std::string kept = SaveFile::NewestDamaged(path);
  if (kept.empty()) kept = SaveFile::NewestDamaged(SaveFile::BackupName(path));
  return kept;
}

}  // namespace

void DamagedSaves::Note(Kind kind, const std::string& path, bool read) {
  mKept[kind].clear();
  if (read || path.empty() || SaveFile::Exists(path)) return;
  mKept[kind] = KeptCopy(path);
}

// Unlike Note, this leaves an earlier note of the kind standing when it returns early.
void DamagedSaves::NoteSetAside(Kind kind, const std::string& path) {
  if (path.empty() || SaveFile::Exists(path)) return;
  mKept[kind] = KeptCopy(path);
}

DamagedSaves::Kind DamagedSaves::First() const {
  for (int kind = 0; kind < kKinds; ++kind)
    if (Untold(static_cast<Kind>(kind))) return static_cast<Kind>(kind);
  return kKinds;
}
