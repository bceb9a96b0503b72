#pragma once
// Save files laid out by hand, field by field, as their layouts give them.
#include "game/records/SaveLoadManager.h"
#include "tests/game/profile/ProfileFixture.h"

namespace ProfileTest {

inline constexpr uint32_t kUser = 3;

inline std::string SlotName(int slot) { return "Save" + std::to_string(kUser) + "_" + std::to_string(slot) + ".dat"; }

inline Bytes UsersFile() {
  // Two users "abc" (0) and "def" (1), the second current, next id 2.
  return ByteBuilder()
      .U32(877).U32(2).U32(2).U32(1)
      .U16(3).Utf16(u"abc").U32(0)
      .U16(3).Utf16(u"def").U32(1)
      .ByteSum()
      .Get();
}

inline Bytes SettingsFile() { return ByteBuilder().U32(877).F32(0.25f).F32(0.5f).U8(0).U8(1).U8(0).Get(); }

inline Bytes AchievementsFile() {
  return ByteBuilder().U32(877).U32(300).U32(3).U32(1).U32(4).U32(0).U32(2).U32(10).U32(1).U32(3).U32(0).U32(2).Get();
}

inline Bytes BoardsRecord() {
  ByteBuilder b;
  b.I32(1);                                          // the money board shows
  b.U8(0).I32(1).U32(3);                             // competition board, phase 1, 3 rows
  for (int row = 0; row < 3; ++row) {
    b.I32(10 + row).I32(0).F32(2.5f).F32(40.0f + row).F32(5).F32(20.0f * row).U8(1).F32(1).F32(0).F32(5).F32(20.0f * row).F32(0);
  }
  b.F32(10).F32(10).U8(0).F32(1).I32(-1).I32(-1).I32(2).I32(-1);
  b.U8(1).U32(5000).U32(1200).F32(1).U32(4);          // money board
  return b.Get();
}

inline Bytes ShopStateFile() {
  ByteBuilder b;
  b.U32(877);
  const int kinds[] = {1, 5, 10, 14, 17, 26, 30, 34, 38, 42, 46, 50, 54, 58, 62, 66, 130, 131, 132, 133, 134, 138};
  for (int kind : kinds) b.U16(kind == 5 ? 3 : kind == 30 ? 2 : 0).U8(kind == 30 || kind == 5 ? 1 : 0);
  return b.Append(BoardsRecord()).Get();
}

// The level's two crates, each followed by its length.
inline Bytes LevelRecords() {
  return ByteBuilder()
      .U8(1).I32(250).F32(1.5f).U32(9)           // first crate and its length
      .U8(2).I32(-3).F32(0.25f).U32(9)           // second crate
      .Get();
}

inline Bytes QueueRecord() { return ByteBuilder().U32(2).U32(6).U32(9).Get(); }  // two queued rewards

inline Bytes LevelFile() {
  return ByteBuilder()
      .U32(877).U32(4).U32(7)                    // level 5, rival counter 7
      .U32(0x80000000u | SaveLoadManager::kLayout).U32(2).U32(0)  // the layout written, two records, no tutorial
      .Append(LevelRecords())
      .Append(QueueRecord())
      .Get();
}

// The first layout: the records follow the rival counter at once.
inline Bytes FirstLayoutLevelFile() {
  return ByteBuilder().U32(877).U32(4).U32(7).Append(LevelRecords()).Append(QueueRecord()).Get();
}

inline Bytes ProgressFile() {
  ByteBuilder b;
  b.U32(877).U8(1).U16(12).I32(4321).I32(3).U8(1).U8(0).U8(1).U8(0).U8(0).U8(1);
  for (int level = 0; level < 67; ++level) b.I32(level < 12 ? level % 3 : -1);
  return b.Get();
}

inline Bytes BestTimesFile() {
  ByteBuilder b;
  b.U32(877);
  for (int level = 0; level < 67; ++level) {
    if (level == 4) {
      b.U32(5).Utf16(u"Ōlga!").I32(2).I32(5);
    } else {
      b.U32(0).I32(level / 10).I32(level % 60);
    }
  }
  return b.Get();
}

}  // namespace ProfileTest
