/*
 * Holds the two rival boards behind one shown index and moves them to and from a binary stream.
 * Saving and loading go through one field routine, so the order of the record is set in a single
 * place. Loading fills a scratch list first and hands its state to the live boards once the checks
 * have passed.
 */
#include "game/map/ProgressBoardList.h"

#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"

ProgressBoardList::ProgressBoardList() {
  mCompete = new CompeteBoard();
  mMoney = new VoskProgressGui();
  // The push order must match kCompeteBoard = 0 and kMoneyBoard = 1, because Current and Choose
  // index mBoards with those constants.
  mBoards.push_back(mCompete);
  mBoards.push_back(mMoney);
  mCompete->Reset();
  mMoney->Reset();
}

ProgressBoardList::~ProgressBoardList() {
  for (ProgressBoard* board : mBoards) delete board;
}

void ProgressBoardList::Create() {
  for (ProgressBoard* board : mBoards) board->Create();
}

// kNone or an unknown index changes nothing. Choosing the board already shown hides it, shows it
// again and still steps it.
void ProgressBoardList::Choose(int32_t board) {
  if (board != kCompeteBoard && board != kMoneyBoard) return;
  if (ProgressBoard* shown = Current()) shown->mVisible = 0;
  mCurrent = board;
  mBoards[board]->mVisible = 1;
  mBoards[board]->Step();
}

template <class Stream>
bool ProgressBoardList::Fields(Stream& s) {
  s.Io(mCurrent);
  // The valid range is 0 to 2: kNone is a legal saved value.
  if (!s.Check(mCurrent >= kCompeteBoard && mCurrent <= kNone)) return false;
  // Each board reads and writes its own record through one routine.
  for (ProgressBoard* board : {static_cast<ProgressBoard*>(mCompete), static_cast<ProgressBoard*>(mMoney)}) {
    if constexpr (Stream::kReading) {
      if (!board->Load(&s)) return false;
    } else {
      board->Save(&s);
    }
  }
  return s.Ok();
}

template <class Stream>
void ProgressBoardList::ReadWrite(Stream& s) {
  if constexpr (Stream::kReading) {
    ProgressBoardList read;
    if (!read.Fields(s)) return;
    // Only the shown board may be visible.
    if (!s.Check((read.mCurrent == kCompeteBoard || read.mCompete->mVisible == 0) &&
                 (read.mCurrent == kMoneyBoard || read.mMoney->mVisible == 0)))
      return;
    // The index decides here, so a shown board saved as hidden still becomes visible.
    if (ProgressBoard* shown = read.Current()) shown->mVisible = 1;
    TakeState(read);
  } else {
    Fields(s);
  }
}

template void ProgressBoardList::ReadWrite(Orvik::BinaryReader&);
template void ProgressBoardList::ReadWrite(Orvik::BinaryWriter&);

void ProgressBoardList::Save(Orvik::BinaryWriter& file) { ReadWrite(file); }

void ProgressBoardList::Load(Orvik::BinaryReader* file) {
  if (file) {
    ReadWrite(*file);
    return;
  }
  mCurrent = kNone;
  mCompete->Load(nullptr);
  mMoney->Load(nullptr);
}

void ProgressBoardList::TakeState(ProgressBoardList& other) {
  mCurrent = other.mCurrent;
  mCompete->TakeState(*other.mCompete);
  mMoney->TakeState(*other.mMoney);
}
