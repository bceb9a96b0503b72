/*
 * Builds the slot file names and reads the id back out of them, so Path and IdOf must change
 * together.
 */
#include "game/profile/SlotFiles.h"

#include "game/records/SaveFile.h"

std::string SlotFiles::Path(const std::string& folder, int slot, uint32_t id) {
  return folder + "/Save" + std::to_string(id) + "_" + std::to_string(slot) + ".dat";
}

std::optional<uint32_t> SlotFiles::IdOf(const std::string& name) {
  if (name.rfind("Save", 0) != 0) return std::nullopt;
  std::size_t pos = 4;
  uint64_t id = 0;
  const std::size_t digitsStart = pos;
  // Ten digits hold 4294967295 and cannot overflow 64 bits; an eleventh stands where '_' must be,
  // so the name is refused.
  while (pos < name.size() && name[pos] >= '0' && name[pos] <= '9' && pos - digitsStart < 10) {
    id = id * 10 + static_cast<uint64_t>(name[pos] - '0');
    ++pos;
  }
  if (pos == digitsStart || pos >= name.size() || name[pos] != '_' || id > UINT32_MAX) return std::nullopt;
  return static_cast<uint32_t>(id);
}

void SlotFiles::RemoveAll(const std::string& folder, uint32_t id) {
  for (int slot = 1; slot <= kSlots; ++slot) SaveFile::Remove(Path(folder, slot, id));
}
