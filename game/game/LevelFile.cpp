#include "game/game/LevelFile.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// A list whose length the file keeps in one byte before it. More entries
// than a byte can count cannot be written.
template <class Stream, class Item, class Each>
void IoList(Stream& file, std::vector<Item>& items, Each each) {
  uint8_t count = 0;
  if constexpr (!Stream::kReading) {
    if (items.size() > std::numeric_limits<uint8_t>::max()) file.Fail();
    count = static_cast<uint8_t>(items.size());
  }
  file.Io(count);
  if constexpr (Stream::kReading) items.assign(count, Item{});
  for (std::size_t i = 0; i < count && i < items.size(); ++i) each(items[i]);
}

template <class Stream>
void IoGrid(Stream& file, LevelFile::Grid& grid) {
  for (uint16_t& cell : grid) file.Io(cell);
}

// The name takes 60 bytes and ends at its first NUL; the last byte is kept
// for that NUL, so a longer name loses its tail.
template <class Stream>
void IoAnimName(Stream& file, std::string& name) {
  char bytes[LevelFile::kAnimNameBytes] = {};
  if constexpr (Stream::kReading) {
    file.ReadBytes(bytes, sizeof bytes);
    const std::size_t limit = sizeof bytes - 1;
    name.assign(bytes, strnlen(bytes, limit));
  } else {
    const std::size_t length = std::min(strnlen(name.c_str(), name.size()), sizeof bytes - 1);
    std::memcpy(bytes, name.data(), length);
    file.WriteBytes(bytes, sizeof bytes);
  }
}

template <class Stream>
void IoAnims(Stream& file, std::vector<LevelFile::AnimBackground>& anims) {
  int32_t count = 0;
  if constexpr (!Stream::kReading) {
    if (anims.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) file.Fail();
    count = static_cast<int32_t>(anims.size());
  }
  file.Io(count);
  if constexpr (Stream::kReading) {
    // The count is a claim: it has to fit in the bytes that are left.
    if (!file.Ok() || count <= 0) return;
    if (static_cast<std::size_t>(count) > file.Remaining() / LevelFile::kAnimRecordBytes) {
      file.Fail();
      return;
    }
    anims.assign(static_cast<std::size_t>(count), LevelFile::AnimBackground{});
  }
  for (LevelFile::AnimBackground& anim : anims) {
    IoAnimName(file, anim.name);
    file.Io(anim.x);
    file.Io(anim.y);
    file.Io(anim.meshFlag);
    file.Io(anim.layer);
  }
}

}  // namespace

// Every field in file order, once for both directions.
template <class Stream>
static void IoLevel(Stream& file, LevelFile& level) {
  file.Io(level.mBackground);
  file.Io(level.mGoldMinutes);
  file.Io(level.mGoldSeconds);
  file.Io(level.mSilverMinutes);
  file.Io(level.mSilverSeconds);
  file.Io(level.mMoney);
  for (LevelFile::Goal& goal : level.mGoals) {
    file.Io(goal.code);
    file.Io(goal.amount);
  }
  IoList(file, level.mThieves, [&](LevelFile::Thief& thief) {
    file.Io(thief.minute);
    file.Io(thief.second);
    file.Io(thief.column);
    file.Io(thief.row);
  });
  IoList(file, level.mOffered, [&](uint8_t& code) { file.Io(code); });
  IoList(file, level.mBuyers, [&](uint8_t& code) { file.Io(code); });
  for (LevelFile::Grid& layer : level.mTiles) IoGrid(file, layer);
  IoGrid(file, level.mGround);
  IoGrid(file, level.mUnused);
  IoGrid(file, level.mObjects);
  IoAnims(file, level.mAnims);
}

bool LevelFile::Read(Orvik::BinaryReader& file) {
  *this = LevelFile{};
  IoLevel(file, *this);
  return file.Ok();
}

void LevelFile::Write(Orvik::BinaryWriter& file) const {
  // The shared routine takes its fields by reference; writing leaves them be.
  IoLevel(file, const_cast<LevelFile&>(*this));
}

uint16_t LevelFile::At(const Grid& grid, int column, int row) {
  return IsInField(column, row) ? grid[CellIndex(column, row)] : 0;
}
