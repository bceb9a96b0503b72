/*
 * Turns the user list into bytes and back, and makes a new list when none can be read. One
 * template, ReadWrite, serves both directions, so the layout is stated once; Write puts the byte
 * sum after its body, and Parse checks that sum before it reads a field. Rebuild starts from the
 * ids in the slot file names, takes names from damaged lists where they still read, and makes up
 * the rest.
 */
#include "game/profile/UsersFile.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <utility>

#include "engine/file/BinaryWriter.h"
#include "engine/log/LogManager.h"
#include "engine/platform/DurableFile.h"
#include "game/profile/Profile.h"
#include "game/profile/SlotFiles.h"
#include "game/records/SaveFile.h"
#include "game/records/SaveVersion.h"

using Orvik::BinaryReader;
using Orvik::BinaryWriter;

namespace {

constexpr std::size_t kChecksumBytes = 8;
// Four 32-bit fields: version, next id, count and selected.
constexpr std::size_t kHeaderBytes = 16;
// A user record holds at least its name length and its id.
constexpr std::size_t kMinUserBytes = 2 + 4;

// One player of the list: name, id.
template <class Stream>
void IoUser(Stream& s, UserList::Item& user) {
  s.template IoUtf16<uint16_t>(user.mName, Profile::kMaxNameUnits);
  s.Io(user.mId);
}

uint64_t ByteSum(const unsigned char* bytes, std::size_t count) {
  uint64_t sum = 0;
  for (std::size_t i = 0; i < count; ++i) sum += bytes[i];
  return sum;
}

// A name a player could have typed: something, and no control characters.
bool IsPlainName(const std::u16string& name) {
  return !name.empty() &&
         std::none_of(name.begin(), name.end(), [](char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); });
}

// The entries of a damaged user list that still read, up to the first that
// does not, and the id of the one it had selected.
std::vector<UserList::Item> ReadableUsers(const std::vector<unsigned char>& bytes,
                                          std::optional<uint32_t>& selectedId) {
  BinaryReader file(bytes.data(), bytes.size());
  file.ReadU32();  // the version
  file.ReadU32();  // the next id
  const uint32_t count = file.ReadU32();
  const uint32_t selected = file.ReadU32();
  std::vector<UserList::Item> users;
  // The count may itself be damaged, so the bytes left also end the loop: with fewer than 6 there
  // can be no further user.
  for (uint32_t i = 0; i < count && file.Remaining() >= kMinUserBytes; ++i) {
    UserList::Item user;
    IoUser(file, user);
    // Names vary in length, so after a bad entry the start of the next one is unknown.
    if (file.Failed() || !IsPlainName(user.mName)) break;
    users.push_back(std::move(user));
  }
  // A selected index beyond the entries that were read leaves selectedId unset.
  if (selected < users.size()) selectedId = users[selected].mId;
  return users;
}

}  // namespace

// The body, before its checksum: version, next id, count, selected, the
// players.
template <class Stream>
void UsersFile::ReadWrite(Stream& s) {
  // Writing stores this value; reading overwrites it, and the check below then compares what the
  // file held.
  uint32_t version = gSaveVersion;
  s.Io(version);
  s.Check(version == gSaveVersion);
  s.Io(mNextId);
  auto count = static_cast<uint32_t>(mUsers.size());
  s.Io(count);
  s.Io(mSelected);
  if (!s.Check(count <= kMaxUsers)) return;
  if constexpr (Stream::kReading) {
    // Checked before the list is allocated: 60 bytes left can hold at most 10 users, so a count of
    // 11 is refused.
    if (!s.Check(count <= s.Remaining() / kMinUserBytes)) return;
    mUsers.assign(count, UserList::Item());
  }
  for (UserList::Item& user : mUsers) IoUser(s, user);
}

bool UsersFile::Parse(BinaryReader& file, UsersFile& out) {
  out = UsersFile();
  // Shorter than its header and checksum, it is no user list at all.
  if (file.Size() < kHeaderBytes + kChecksumBytes) return false;
  const std::size_t bodySize = file.Size() - kChecksumBytes;
  BinaryReader trailer(file.Data() + bodySize, kChecksumBytes);
  if (trailer.ReadU64() != ByteSum(file.Data(), bodySize)) return false;

  BinaryReader body(file.Data(), bodySize);
  out.ReadWrite(body);
  // Bytes left over after the last player also make the list invalid, even when the sum matches.
  return body.Ok() && body.AtEnd();
}

uint32_t UsersFile::StoredNextId(uint64_t next) {
  return static_cast<uint32_t>(std::min<uint64_t>(next, UINT32_MAX));
}

std::vector<unsigned char> UsersFile::Write(bool& ok) const {
  BinaryWriter writer;
  // ReadWrite is not const because reading fills the same fields, so a copy is written.
  UsersFile written = *this;
  written.ReadWrite(writer);
  // The sum covers everything written so far, so it has to come after the body.
  writer.WriteU64(ByteSum(writer.Bytes().data(), writer.Size()));
  ok = writer.Ok();
  return writer.TakeBytes();
}

bool UsersFile::Rebuild(const std::string& folder, const std::string& usersFile, UsersFile& out) {
  std::set<uint32_t> ids;
  std::error_code error;
  // A folder that cannot be opened sets error instead of throwing; no ids are found and the result
  // is false.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (const auto id = SlotFiles::IdOf(entry.path().filename().string())) ids.insert(*id);
  }
  if (ids.empty()) return false;

  out = UsersFile();
  std::optional<uint32_t> selectedId;
  const auto listed = [&out](uint32_t id) {
    return std::any_of(out.mUsers.begin(), out.mUsers.end(), [id](const UserList::Item& u) { return u.mId == id; });
  };
  for (const std::string& list : {usersFile, SaveFile::BackupName(usersFile)}) {
    for (int n = SaveFile::kMaxDamagedCopies; n >= 1; --n) {
      std::vector<unsigned char> bytes;
      if (!Orvik::Platform::DurableFile::ReadAll(SaveFile::DamagedName(list, n), bytes, SaveFile::kMaxBytes)) continue;
      std::optional<uint32_t> selected;
      for (UserList::Item& user : ReadableUsers(bytes, selected)) {
        // An entry without files is dropped, and the first entry to name an id wins over those
        // read after it.
        if (out.mUsers.size() < kMaxUsers && ids.count(user.mId) && !listed(user.mId))
          out.mUsers.push_back(std::move(user));
      }
      // Kept as an id, not an index, because the rebuilt list may put the player in another place.
      if (!selectedId) selectedId = selected;
    }
  }
  for (uint32_t id : ids) {
    // The set runs in ascending order, so when the list fills up the highest ids are left out.
    if (out.mUsers.size() >= kMaxUsers) break;
    if (listed(id)) continue;
    std::u16string name = u"Player ";
    for (char digit : std::to_string(id)) name.push_back(static_cast<char16_t>(digit));
    out.mUsers.push_back({std::move(name), id});
  }
  for (std::size_t i = 0; i < out.mUsers.size(); ++i) {
    if (selectedId && out.mUsers[i].mId == *selectedId) out.mSelected = static_cast<uint32_t>(i);
  }
  Orvik::LogManager::LogAlways(
      "Profile: the user list could not be read; %zu players are listed again from their files", out.mUsers.size());
  return true;
}
