#pragma once
// The rival's two boards on the level map and their records in the shop
// state file. Only their saved state is here so far; drawing and stepping
// come with the map.
#include <cstdint>
#include <vector>

#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"

class ProgressBoardList {
 public:
  static constexpr int32_t kCompeteBoard = 0;
  static constexpr int32_t kMoneyBoard = 1;
  static constexpr int32_t kNone = 2;
  static constexpr uint32_t kMaxCompetitors = 5;

  struct Competitor {
    int32_t mId = 15;
    int32_t mState = 0;
    float mSpeed = 0;
    float mProgress = 0;
    float mX = 0, mY = 0;
    uint8_t mFlag = 1;
    float mAlpha = 1;
    float mVelocity = 0;
    float mTargetX = 0, mTargetY = 0;
    float mPulse = 0;
  };

  struct CompeteBoard {
    uint8_t mVisible = 0;
    int32_t mPhase = 0;
    std::vector<Competitor> mCompetitors;
    float mPosX = 10, mPosY = 10;
    uint8_t mSwitching = 0;
    float mSwitchAlpha = 1;
    int32_t mSwapFirst = -1, mSwapSecond = -1;
    int32_t mFinishCount = 0;
    int32_t mPendingCut = -1;
  };

  struct MoneyBoard {
    uint8_t mVisible = 0;
    uint32_t mMaxMoney = 0;
    uint32_t mMoney = 0;
    float mReserved = 1;
    uint32_t mSteps = 0;
  };

  ProgressBoardList();

  // The shown board's index, then each board's record.
  void Save(Orvik::BinaryWriter& file) const;
  // Without a file both boards go back to their start and none is shown.
  // With one, a record that does not hold fails the reader and leaves the
  // list as it was.
  void Load(Orvik::BinaryReader* file);

  // A level was completed for the first time: the board becomes the shown
  // one (the one shown so far is hidden) and advances a step.
  void Choose(int32_t board);
  // One completed level: the rivals gain on the competition board, the
  // money board fills by 148 more each step.
  void Step(int32_t board);

  int32_t mCurrent = kNone;
  CompeteBoard mCompete;
  MoneyBoard mMoney;

 private:
  static CompeteBoard FreshCompeteBoard();
};

// The map's list, through which the shop state file reaches it.
inline ProgressBoardList* gProgressBoardList = nullptr;
