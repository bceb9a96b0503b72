#include "game/map/ProgressBoardList.h"

#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"

ProgressBoardList::ProgressBoardList() {
  mCompete = new CompeteBoard();
  mMoney = new VoskProgressGui();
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

void ProgressBoardList::Choose(int32_t board) {
  if (board != kCompeteBoard && board != kMoneyBoard) return;
  if (ProgressBoard* shown = Current()) shown->mVisible = 0;
  mCurrent = board;
  mBoards[board]->mVisible = 1;
  mBoards[board]->Step();
}

void ProgressBoardList::Save(Orvik::BinaryWriter& file) {
  file.WriteI32(mCurrent);
  mCompete->Save(&file);
  mMoney->Save(&file);
}

void ProgressBoardList::Load(Orvik::BinaryReader* file) {
  if (!file) {
    mCurrent = kNone;
    mCompete->Load(nullptr);
    mMoney->Load(nullptr);
    return;
  }
  ProgressBoardList read;
  const int32_t current = file->ReadI32();
  if (!file->Check(current >= kCompeteBoard && current <= kNone)) return;
  if (!read.mCompete->Load(file) || !read.mMoney->Load(file) || file->Failed()) return;
  // Only the shown board may be visible.
  if (!file->Check((current == kCompeteBoard || read.mCompete->mVisible == 0) &&
                   (current == kMoneyBoard || read.mMoney->mVisible == 0)))
    return;
  read.mCurrent = current;
  if (ProgressBoard* shown = read.Current()) shown->mVisible = 1;
  TakeState(read);
}

void ProgressBoardList::TakeState(ProgressBoardList& other) {
  mCurrent = other.mCurrent;
  mCompete->TakeState(*other.mCompete);
  mMoney->TakeState(*other.mMoney);
}
