#pragma once
// The head of the level save, after the version. Both layouts begin with
// the level's index and the rival counter. The first layout (0) then holds
// at once the level's records, each followed by its length, and the
// reward window's queue; the tutorial's record, the last one, is there only
// when the level was built with its tutorial, which the file does not say.
// Later layouts go on with
//   u32 layout   kLayoutMark | the records' layout (SaveLoadManager). In
//                layout 0 this place holds the first record's first field,
//                the level task's money, which is never negative: the set
//                top bit tells the layouts apart.
//   u32 records  how many records follow, the tutorial's included
//   u32 held     which of the optional records they hold (kHoldsTutorial)
// and then the records, the queue, and no byte after it.
#include <cstdint>

#include "game/records/SaveLoadManager.h"

struct LevelSaveHead {
  static constexpr uint32_t kLayoutMark = 0x80000000u;
  static constexpr uint32_t kHoldsTutorial = 1u;

  uint32_t mLevelIndex = 0;
  uint32_t mRivalCounter = 0;
  uint32_t mLayout = SaveLoadManager::kLayout;
  uint32_t mRecords = 0;
  uint32_t mHeld = 0;

  bool HoldsTutorial() const { return (mHeld & kHoldsTutorial) != 0; }

  template <class Stream>
  void ReadWrite(Stream& s) {
    s.Io(mLevelIndex);
    s.Io(mRivalCounter);
    if constexpr (Stream::kReading) {
      Stream ahead = s;
      if (!(ahead.ReadU32() & kLayoutMark) && ahead.Ok()) {
        *this = LevelSaveHead{mLevelIndex, mRivalCounter, SaveLoadManager::kFirstLayout};
        return;
      }
    }
    uint32_t mark = kLayoutMark | mLayout;
    s.Io(mark);
    mLayout = mark & ~kLayoutMark;
    s.Check(mLayout > SaveLoadManager::kFirstLayout && mLayout <= SaveLoadManager::kLayout);
    s.Io(mRecords);
    s.Io(mHeld);
    s.Check((mHeld & ~kHoldsTutorial) == 0 && mRecords >= (HoldsTutorial() ? 1u : 0u));
  }
};
