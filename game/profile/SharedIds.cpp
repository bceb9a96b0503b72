#include "game/profile/SharedIds.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "engine/log/LogManager.h"
#include "game/profile/SlotFiles.h"
#include "game/records/SaveFile.h"

using Orvik::LogManager;

void SharedIds::GiveEachTheirOwn(UsersFile& data, uint64_t next, const std::string& folder,
                                 const std::string& usersFile) {
  UsersFile mended = data;
  std::set<uint32_t> seen;
  std::vector<uint32_t> made;
  for (UserList::Item& user : mended.mUsers) {
    if (seen.insert(user.mId).second) continue;
    if (next > UINT32_MAX) {
      LogManager::LogAlways("Profile: no id is left for a player who shares id %u", user.mId);
      continue;
    }
    const auto id = static_cast<uint32_t>(next);
    bool copied = true;
    for (int slot = 1; slot <= SlotFiles::kSlots && copied; ++slot)
      copied = SaveFile::Copy(SlotFiles::Path(folder, slot, user.mId), SlotFiles::Path(folder, slot, id));
    if (!copied) {
      SlotFiles::RemoveAll(folder, id);
      continue;
    }
    LogManager::LogAlways("Profile: a player who shared id %u gets id %u and a copy of the files", user.mId, id);
    made.push_back(id);
    user.mId = id;
    ++next;
  }
  if (made.empty()) return;
  mended.mNextId = UsersFile::StoredNextId(std::max<uint64_t>(data.mNextId, next));
  bool ok = false;
  const std::vector<unsigned char> bytes = mended.Write(ok);
  UsersFile check;
  if (ok && SaveFile::Write(usersFile, bytes, [&](Orvik::BinaryReader& file) { return UsersFile::Parse(file, check); })) {
    data = std::move(mended);
    return;
  }
  LogManager::LogAlways("Profile: the user list cannot be written; players keep their shared ids");
  for (uint32_t id : made) SlotFiles::RemoveAll(folder, id);
}
