#include "game/map/ProgressBoardList.h"

#include <algorithm>

namespace {

constexpr std::size_t kCompetitorBytes = 45;

template <class Stream>
void ReadWriteCompetitor(Stream& s, ProgressBoardList::Competitor& c) {
  s.Io(c.mId);
  s.Io(c.mState);
  s.Io(c.mSpeed);
  s.Io(c.mProgress);
  s.Io(c.mX);
  s.Io(c.mY);
  s.Io(c.mFlag);
  s.Io(c.mAlpha);
  s.Io(c.mVelocity);
  s.Io(c.mTargetX);
  s.Io(c.mTargetY);
  s.Io(c.mPulse);
}

template <class Stream>
void ReadWriteCompeteTail(Stream& s, ProgressBoardList::CompeteBoard& board) {
  s.Io(board.mPosX);
  s.Io(board.mPosY);
  s.Io(board.mSwitching);
  s.Io(board.mSwitchAlpha);
  s.Io(board.mSwapFirst);
  s.Io(board.mSwapSecond);
  s.Io(board.mFinishCount);
  s.Io(board.mPendingCut);
}

template <class Stream>
void ReadWriteMoney(Stream& s, ProgressBoardList::MoneyBoard& board) {
  s.Io(board.mVisible);
  s.Io(board.mMaxMoney);
  s.Io(board.mMoney);
  s.Io(board.mReserved);
  s.Io(board.mSteps);
}

}  // namespace

ProgressBoardList::ProgressBoardList() : mCompete(FreshCompeteBoard()) {}

void ProgressBoardList::Choose(int32_t board) {
  if (board != kCompeteBoard && board != kMoneyBoard) return;
  if (mCurrent == kCompeteBoard) mCompete.mVisible = 0;
  if (mCurrent == kMoneyBoard) mMoney.mVisible = 0;
  mCurrent = board;
  if (board == kCompeteBoard) mCompete.mVisible = 1;
  if (board == kMoneyBoard) mMoney.mVisible = 1;
  Step(board);
}

void ProgressBoardList::Step(int32_t board) {
  if (board == kMoneyBoard) {
    ++mMoney.mSteps;
    const uint64_t money = uint64_t{mMoney.mMoney} + 148ull * mMoney.mSteps;
    mMoney.mMoney = static_cast<uint32_t>(std::min<uint64_t>(money, mMoney.mMaxMoney));
    return;
  }
  // The rivals' cut-scenes come with the map; here they only move on.
  if (board != kCompeteBoard || mCompete.mSwitching) return;
  for (Competitor& rival : mCompete.mCompetitors) rival.mProgress = std::min(rival.mProgress + rival.mSpeed, 100.0f);
}

ProgressBoardList::CompeteBoard ProgressBoardList::FreshCompeteBoard() {
  CompeteBoard board;
  // The five rivals' faces and speeds at the start of the story.
  const std::pair<int32_t, float> rows[] = {{11, 2.7f}, {10, 2.6f}, {12, 2.49f}, {14, 1.05f}, {13, 2.0f}};
  for (const auto& [id, speed] : rows) {
    Competitor competitor;
    competitor.mId = id;
    competitor.mSpeed = speed;
    competitor.mProgress = 30;
    board.mCompetitors.push_back(competitor);
  }
  return board;
}

void ProgressBoardList::Save(Orvik::BinaryWriter& file) const {
  file.WriteI32(mCurrent);
  CompeteBoard compete = mCompete;
  file.WriteU8(compete.mVisible);
  file.WriteI32(compete.mPhase);
  file.WriteU32(static_cast<uint32_t>(compete.mCompetitors.size()));
  for (Competitor& competitor : compete.mCompetitors) ReadWriteCompetitor(file, competitor);
  ReadWriteCompeteTail(file, compete);
  MoneyBoard money = mMoney;
  ReadWriteMoney(file, money);
}

void ProgressBoardList::Load(Orvik::BinaryReader* file) {
  CompeteBoard compete = FreshCompeteBoard();
  MoneyBoard money;
  int32_t current = kNone;
  if (file) {
    current = file->ReadI32();
    file->Check(current >= kCompeteBoard && current <= kNone);
    compete.mVisible = file->ReadU8();
    compete.mPhase = file->ReadI32();
    const uint32_t count = file->ReadU32();
    if (!file->Check(count <= kMaxCompetitors && count <= file->Remaining() / kCompetitorBytes)) return;
    compete.mCompetitors.resize(count);
    for (Competitor& competitor : compete.mCompetitors) {
      ReadWriteCompetitor(*file, competitor);
      // Rows moving on screen take up their motion afresh.
      competitor.mVelocity = (competitor.mTargetY - competitor.mY) / 60.0f * 100.0f;
    }
    ReadWriteCompeteTail(*file, compete);
    ReadWriteMoney(*file, money);
    if (file->Failed()) return;
  }
  mCompete = std::move(compete);
  mMoney = money;
  mCurrent = current;
  if (mCurrent == kCompeteBoard) mCompete.mVisible = 1;
  if (mCurrent == kMoneyBoard) mMoney.mVisible = 1;
}
