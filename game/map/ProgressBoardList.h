#pragma once
// The rival's two boards on the level map, at most one of them shown, and
// their records in the shop state file.
#include <cstdint>

#include "engine/util/SafeVector.h"
#include "game/map/CompeteBoard.h"
#include "game/map/VoskProgressGui.h"

namespace Orvik {
class BinaryReader;
class BinaryWriter;
}  // namespace Orvik

class ProgressBoardList {
 public:
  static constexpr int32_t kCompeteBoard = 0;
  static constexpr int32_t kMoneyBoard = 1;
  static constexpr int32_t kNone = 2;

  // Both boards at their start, without pictures until Create.
  ProgressBoardList();
  ~ProgressBoardList();
  ProgressBoardList(const ProgressBoardList&) = delete;
  ProgressBoardList& operator=(const ProgressBoardList&) = delete;

  // The boards' pictures.
  void Create();

  // The shown board's index, then each board's record. Reading, everything
  // is read and checked first: a record that does not hold fails the reader
  // and leaves the list as it was.
  template <class Stream>
  void ReadWrite(Stream& s);
  void Save(Orvik::BinaryWriter& file);
  // Without a file both boards go back to their start and none is shown.
  void Load(Orvik::BinaryReader* file);
  // Takes another list's boards (read from a file), keeping the pictures.
  void TakeState(ProgressBoardList& other);

  // A level was completed for the first time: the board becomes the shown
  // one (the one shown so far is hidden) and advances a step.
  void Choose(int32_t board);

  CompeteBoard& Compete() { return *mCompete; }
  VoskProgressGui& Money() { return *mMoney; }
  ProgressBoard* Current() { return mCurrent == kCompeteBoard || mCurrent == kMoneyBoard ? mBoards[mCurrent] : nullptr; }

  int32_t mCurrent = kNone;
  Orvik::SafeVector<ProgressBoard*> mBoards{"ProgressBoard"};  // owned

 private:
  template <class Stream>
  bool Fields(Stream& s);

  CompeteBoard* mCompete = nullptr;
  VoskProgressGui* mMoney = nullptr;
};

// The map's list, through which the shop state file and the end of a level
// reach it.
inline ProgressBoardList* gProgressBoardList = nullptr;
