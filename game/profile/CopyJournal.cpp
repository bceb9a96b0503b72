/*
 * Turns the journal into bytes and back through one ReadWrite, so both directions share the same
 * layout. Parse accepts only bytes that pass each check and end exactly after the last copy.
 */
#include "game/profile/CopyJournal.h"

#include "engine/file/BinaryWriter.h"
#include "game/profile/UsersFile.h"
#include "game/records/SaveVersion.h"

namespace {
constexpr std::size_t kCopyBytes = 8;
}  // namespace

template <class Stream>
void CopyJournal::ReadWrite(Stream& s) {
  uint32_t version = gSaveVersion;
  s.Io(version);
  s.Check(version == gSaveVersion);
  auto count = static_cast<uint32_t>(mCopies.size());
  s.Io(count);
  // Every copy is of a listed player, so a list bounds them.
  if (!s.Check(count < UsersFile::kMaxUsers)) return;
  if constexpr (Stream::kReading) {
    // Two 4-byte ids make a copy: with 20 bytes left at most 2 fit, and a larger count is refused
    // before memory is taken for it.
    if (!s.Check(count <= s.Remaining() / kCopyBytes)) return;
    mCopies.assign(count, Copy());
  }
  for (Copy& copy : mCopies) {
    s.Io(copy.mFrom);
    s.Io(copy.mTo);
    s.Check(copy.mFrom != copy.mTo);
  }
}

bool CopyJournal::Parse(Orvik::BinaryReader& file, CopyJournal& out) {
  out = CopyJournal();
  out.ReadWrite(file);
  if (file.Ok() && file.AtEnd()) return true;
  out = CopyJournal();
  return false;
}

std::vector<unsigned char> CopyJournal::Write() const {
  Orvik::BinaryWriter writer;
  CopyJournal written = *this;
  written.ReadWrite(writer);
  return writer.TakeBytes();
}
