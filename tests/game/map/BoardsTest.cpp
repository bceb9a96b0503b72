// The rival's boards on fixed steps: the money board's sums, the race's
// speeds, swaps and cuts, and their slot-3 records read and written back.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
#include "game/map/ProgressBoardList.h"
#include "game/records/GameInfo.h"
#include "tests/game/profile/ProfileFixture.h"

namespace {

using ProfileTest::ByteBuilder;
using ProfileTest::Bytes;

// One frame at 60 frames a second, so a limit of 200 frames in the loops below stands for about
// 3.3 seconds and 120 frames for 2.
constexpr float kStep = 1.0f / 60.0f;

// Copies the values in the board's present row order, not by id, so a later Step or swap can't
// change a list taken earlier.
std::vector<float> Progress(const CompeteBoard& board) {
  std::vector<float> out;
  for (const auto& row : board.mCompetitors) out.push_back(row->mProgress);
  return out;
}

// No test hands mInfo to a board, yet the race's speeds follow its mLevelsCompleted, so the
// fixture holds one for as long as the test runs.
class Boards : public testing::Test {
 protected:
  // The counter is a global that outlives each board, so a count left by one test would carry over
  // into the next one in the same process.
  void SetUp() override { gCompeteStepCounter = 0; }
  void TearDown() override { gCompeteStepCounter = 0; }
  GameInfo mInfo;
};

// The sum added grows by 148 a step: 148 + 296 + 444 = 888 after three steps. The fourth would add
// 592 and reach 1480, so it stops at the target of 1000.
TEST_F(Boards, TheMoneyBoardAddsAGrowingSumUpToItsTarget) {
  VoskProgressGui money;
  money.SetMaxMoney(1000);
  money.SetMoney(0);
  for (int i = 0; i < 3; ++i) money.Step();
  EXPECT_EQ(money.mMoney, 888u);
  money.Step();
  EXPECT_EQ(money.mMoney, 1000u) << "capped at the target";
  EXPECT_EQ(money.mSteps, 4u);
}

// The right edge stays put and the left one moves. The full bar is 163 - 10 = 153 wide, so 500 of
// 1000 gives 76.5 and a left edge at 86.5.
TEST_F(Boards, TheMoneyBarGrowsFromTheRightAndIsEmptyWithoutATarget) {
  const Orvik::Rect full(10, 20, 163, 34);
  EXPECT_EQ(VoskProgressGui::BarRect(full, 500, 1000).left, 163 - 76.5f);
  EXPECT_EQ(VoskProgressGui::BarRect(full, 1000, 1000).left, 10.0f);
  const Orvik::Rect none = VoskProgressGui::BarRect(full, 0, 0);
  EXPECT_EQ(none.left, none.right) << "a zero target draws nothing, and divides by nothing";
}

TEST_F(Boards, TheFirstRaceStepMakesRowFourOvertakeRowThreeInSixTenthsOfASecond) {
  CompeteBoard board;
  board.Reset();
  board.mVisible = 1;
  board.Step();
  // Row 4 now has 32.0 against row 3's 31.05, the one pair out of order, which the next Update
  // picks as its swap. The vector comparison is exact, with no tolerance for rounding.
  const std::vector<float> expected{32.7f, 32.6f, 32.49f, 31.05f, 32.0f};
  EXPECT_EQ(Progress(board), expected);
  board.Update(kStep);
  EXPECT_EQ(board.mSwapFirst, 3);
  EXPECT_EQ(board.mSwapSecond, 4);
  // Taken while row 4 still stands at its old place, since that is where row 3 has to arrive.
  const float targetY = board.mCompetitors[4]->mY;
  int frames = 0;
  // The exact comparison works only because a moving row lands precisely on its target. The frame
  // limit turns a row that never arrives into a failed check instead of a hang.
  while (board.mCompetitors[3]->mY != targetY && frames < 200) {
    board.Update(kStep);
    ++frames;
  }
  EXPECT_NEAR(frames * kStep, 0.6f, 2 * kStep) << "a row reaches its new place in 0.6 s";
  // The list keeps its old order while the rows move. A negative mSwapFirst marks the end of the
  // swap, so the ids are read after that.
  for (int i = 0; i < 200 && board.mSwapFirst >= 0; ++i) board.Update(kStep);
  EXPECT_EQ(board.mCompetitors[3]->mId, 13) << "the rows changed places";
  EXPECT_EQ(board.mCompetitors[4]->mId, 14);
  EXPECT_EQ(board.mCompetitors[0]->mId, 11) << "the first rows keep their order";
}

// Only two rows stand at 100 and the others are far behind, so the third finish comes from one of
// these two being counted again in the second Step. That makes 2 + 1 = 3 and starts the cut.
TEST_F(Boards, ThreeFinishersCutTheRaceToThreeAndStepsWaitWhileItCrossFades) {
  CompeteBoard board;
  board.Reset();
  board.mVisible = 1;
  mInfo.mLevelsCompleted = 42;
  board.mCompetitors[0]->mProgress = 100.0f;
  board.mCompetitors[1]->mProgress = 100.0f;
  board.Step();
  EXPECT_EQ(board.mFinishCount, 2);
  board.Step();
  EXPECT_EQ(board.mPendingCut, 3) << "the third finisher starts cut 3";
  EXPECT_EQ(board.mFinishCount, 0) << "the cut put the next finisher back to 30";
  EXPECT_EQ(board.mCompetitors[3]->mState, CompeteBoard::kBlinkOut);
  // 70 / (62 - 42) = 3.5
  EXPECT_FLOAT_EQ(board.mCompetitors[0]->mSpeed, 3.5f);
  // The rows that leave blink out first. They are gone from the list by the time mSwitching is
  // set, while mPhase moves on to 1 only when the cross-fade ends.
  for (int i = 0; i < 120 && !board.mSwitching; ++i) board.Update(kStep);
  ASSERT_TRUE(board.mSwitching);
  EXPECT_EQ(board.mCompetitors.size(), 3u);
  const std::vector<float> before = Progress(board);
  board.Step();
  EXPECT_EQ(Progress(board), before) << "no step during the cross-fade";
  for (int i = 0; i < 120 && board.mSwitching; ++i) board.Update(kStep);
  EXPECT_EQ(board.mPhase, 1);
  EXPECT_EQ(Progress(board), (std::vector<float>{30.0f, 30.0f, 30.0f}));
}

TEST_F(Boards, TheLastCutNearTheEndKeepsAFiniteSpeed) {
  CompeteBoard board;
  board.Reset();
  // These give 62 - 61 = 1, 62 - 62 = 0 and 62 - 66 = -4. A plain division by them would be
  // infinite at 62 and negative at 66, hence the two checks on the speed.
  for (int levels : {61, 62, 66}) {
    mInfo.mLevelsCompleted = static_cast<uint16_t>(levels);
    // Each count needs a fresh five-row board, as the cut of the round before has already changed
    // this one.
    board.Reset();
    board.StartCut(3);
    EXPECT_TRUE(std::isfinite(board.mCompetitors[1]->mSpeed)) << levels;
    EXPECT_GT(board.mCompetitors[1]->mSpeed, 0.0f) << levels;
  }
}

// A slot-3 tail: current, the race, the money board.
Bytes Record(int32_t current, uint8_t raceVisible, int32_t phase, int rows, uint8_t switching, int32_t swapFirst,
             int32_t swapSecond, int32_t pendingCut, uint8_t moneyVisible, uint32_t target, uint32_t money,
             int32_t finishCount = 1) {
  // The order and width of these fields are the format itself, and kFirstProgress counts on them.
  // A row takes 45 bytes, eleven fields of 4 and one of 1.
  ByteBuilder b;
  b.I32(current).U8(raceVisible).I32(phase).U32(static_cast<uint32_t>(rows));
  for (int row = 0; row < rows; ++row) {
    // No row has a negative number, so -1 for both swap arguments leaves all rows at rest.
    const bool moving = row == swapFirst || row == swapSecond;
    const float y = 10.0f + 51.0f * row;
    // Each swapping row aims at the other's place. For rows 3 and 4, row 3 goes from 163 to 214,
    // and 51 / 60 * 100 = 85 is stored for it, -85 for row 4; at 85 a second, 51 takes the 0.6 s
    // of the race test.
    const float ty = moving ? 10.0f + 51.0f * (row == swapFirst ? swapSecond : swapFirst) : y;
    b.I32(10 + row).I32(moving ? 2 : 0).F32(2.5f).F32(40.0f + row).F32(60).F32(y).U8(1).F32(moving ? 0.5f : 1.0f)
        .F32(moving ? (ty - y) / 60.0f * 100.0f : 0.0f).F32(60).F32(ty).F32(0);
  }
  b.F32(10).F32(10).U8(switching).F32(switching ? 0.5f : 1.0f).I32(swapFirst).I32(swapSecond).I32(finishCount)
      .I32(pendingCut);
  b.U8(moneyVisible).U32(target).U32(money).F32(1).U32(3);
  return b.Get();
}

// Returns a copy, because the writer and its bytes end with this function.
Bytes Written(ProgressBoardList& list) {
  Orvik::BinaryWriter writer;
  list.Save(writer);
  return Bytes(writer.Bytes().begin(), writer.Bytes().end());
}

struct RecordCase {
  const char* name;
  Bytes bytes;
  std::size_t rows;
};

class BoardRecords : public Boards, public testing::WithParamInterface<RecordCase> {};

TEST_P(BoardRecords, ReadBeforeThePicturesAndWrittenBackByteForByte) {
  ProgressBoardList list;  // no Create: the profile loads before the map has pictures
  Orvik::BinaryReader reader(GetParam().bytes.data(), GetParam().bytes.size());
  list.Load(&reader);
  // AtEnd matters as much as Ok: a Load that stopped early would leave the reader good but in the
  // wrong place for whatever follows.
  ASSERT_TRUE(reader.Ok() && reader.AtEnd());
  EXPECT_EQ(list.Compete().mCompetitors.size(), GetParam().rows);
  EXPECT_EQ(Written(list), GetParam().bytes);
}

// Phases 0, 1 and 2 go with 5, 3 and 2 rows. The cross-fade case is the exception, with phase 0
// and already 3 rows, because the phase changes last. The names become parts of test names, so
// they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Phases, BoardRecords,
    testing::Values(RecordCase{"PhaseZero", Record(0, 1, 0, 5, 0, -1, -1, -1, 0, 30000, 0), 5},
                    RecordCase{"PhaseOne", Record(0, 1, 1, 3, 0, -1, -1, -1, 0, 30000, 0), 3},
                    RecordCase{"PhaseTwo", Record(0, 1, 2, 2, 0, -1, -1, -1, 0, 30000, 0), 2},
                    RecordCase{"CrossFadeIntoPhaseOne", Record(0, 1, 0, 3, 1, -1, -1, -1, 0, 30000, 0), 3},
                    RecordCase{"MidSwap", Record(0, 1, 0, 5, 0, 3, 4, -1, 0, 30000, 0), 5},
                    RecordCase{"MoneyBoard", Record(1, 0, 0, 5, 0, -1, -1, -1, 1, 30000, 1200), 5}),
    [](const testing::TestParamInfo<RecordCase>& info) { return info.param.name; });

struct DamageCase {
  const char* name;
  Bytes bytes;
};

class DamagedBoardRecords : public Boards, public testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedBoardRecords, AreRefusedAndLeaveTheListAsItWas) {
  ProgressBoardList list;
  // A list filled with values unlike a new one's, such as 444 money, so that a refused record that
  // cleared or half replaced them would show in the second Written.
  Bytes good = Record(1, 0, 0, 5, 0, -1, -1, -1, 1, 30000, 444);
  Orvik::BinaryReader first(good.data(), good.size());
  list.Load(&first);
  ASSERT_TRUE(first.Ok());
  const Bytes before = Written(list);
  Orvik::BinaryReader reader(GetParam().bytes.data(), GetParam().bytes.size());
  list.Load(&reader);
  EXPECT_TRUE(reader.Failed());
  EXPECT_EQ(Written(list), before);
}

// Takes the record by value, so the caller's stays whole. The copy goes by memcpy since a field
// can start at an odd offset; at + 4 must not pass the end.
Bytes WithFloat(Bytes bytes, std::size_t at, float value) {
  std::memcpy(bytes.data() + at, &value, 4);
  return bytes;
}

// The size is unsigned, so `by` must not be larger than the record.
Bytes Shortened(Bytes bytes, std::size_t by) {
  bytes.resize(bytes.size() - by);
  return bytes;
}

// Bytes before the first row's progress: 4 for current, 9 for visibility, phase and row count, and
// 12 for the row's first three fields, which makes 25.
constexpr std::size_t kFirstProgress = 4 + 9 + 12;

// The limits are tried just past their edge where they have one: 1001 money of 1000, progress 101,
// phase 3. NaN has its own case because it compares false with both ends of a range. Short loses 3
// bytes and so breaks off inside the last field.
INSTANTIATE_TEST_SUITE_P(
    Faults, DamagedBoardRecords,
    testing::Values(
        DamageCase{"SixRows", Record(0, 1, 0, 6, 0, -1, -1, -1, 0, 30000, 0)},
        DamageCase{"ThreeRowsInPhaseZeroWithoutCrossFade", Record(0, 1, 0, 3, 0, -1, -1, -1, 0, 30000, 0)},
        DamageCase{"FiveRowsInPhaseTwo", Record(0, 1, 2, 5, 0, -1, -1, -1, 0, 30000, 0)},
        DamageCase{"PhaseThree", Record(0, 1, 3, 2, 0, -1, -1, -1, 0, 30000, 0)},
        DamageCase{"SwapPastTheRows", Record(0, 1, 1, 3, 0, -1, 4, -1, 0, 30000, 0)},
        DamageCase{"CutTwoInPhaseZero", Record(0, 1, 0, 5, 0, -1, -1, 2, 0, 30000, 0)},
        DamageCase{"NegativeFinishCount", Record(0, 1, 0, 5, 0, -1, -1, -1, 0, 30000, 0, -1)},
        DamageCase{"MoneyOverTarget", Record(1, 0, 0, 5, 0, -1, -1, -1, 1, 1000, 1001)},
        DamageCase{"HiddenBoardVisible", Record(1, 1, 0, 5, 0, -1, -1, -1, 1, 30000, 0)},
        DamageCase{"CurrentThree", Record(3, 0, 0, 5, 0, -1, -1, -1, 0, 30000, 0)},
        DamageCase{"ProgressOverAHundred", WithFloat(Record(0, 1, 0, 5, 0, -1, -1, -1, 0, 30000, 0), kFirstProgress, 101.0f)},
        DamageCase{"ProgressNotANumber", WithFloat(Record(0, 1, 0, 5, 0, -1, -1, -1, 0, 30000, 0), kFirstProgress,
                                                   std::numeric_limits<float>::quiet_NaN())},
        DamageCase{"Short", Shortened(Record(0, 1, 0, 5, 0, -1, -1, -1, 0, 30000, 0), 3)}),
    [](const testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

TEST_F(Boards, APendingCutIsSetUpAgainOnLoad) {
  // Has to be set before Load, which works out the cut's speeds from it.
  mInfo.mLevelsCompleted = 64;
  ProgressBoardList list;
  // The stored rows are at rest with speed 2.5, so the blinking and the speed of 70 checked below
  // can only come from Load starting cut 3 again.
  const Bytes bytes = Record(0, 1, 0, 5, 0, -1, -1, 3, 0, 30000, 0);
  Orvik::BinaryReader reader(bytes.data(), bytes.size());
  list.Load(&reader);
  ASSERT_TRUE(reader.Ok());
  const CompeteBoard& board = list.Compete();
  EXPECT_EQ(board.mCompetitors[3]->mState, CompeteBoard::kBlinkOut);
  EXPECT_TRUE(std::isfinite(board.mCompetitors[1]->mSpeed)) << "past level 62 the divisor stays 1";
  // Record numbers its rows from id 10, so id 11 is at index 1 here, while after a Reset it is at
  // index 0.
  EXPECT_FLOAT_EQ(board.mCompetitors[1]->mSpeed, 70.0f) << "id 11: 70 / max(62 - 64, 1)";
}

TEST_F(Boards, ChoosingABoardHidesTheOtherAndSteps) {
  ProgressBoardList list;
  list.Money().SetMaxMoney(30000);
  list.Choose(ProgressBoardList::kMoneyBoard);
  EXPECT_EQ(list.Money().mVisible, 1);
  // Choose itself runs the first step: 148 is the money board's first sum, and 32.7 below is the
  // leader's progress after one race step.
  EXPECT_EQ(list.Money().mMoney, 148u);
  list.Choose(ProgressBoardList::kCompeteBoard);
  EXPECT_EQ(list.Money().mVisible, 0);
  EXPECT_EQ(list.Compete().mVisible, 1);
  EXPECT_FLOAT_EQ(list.Compete().mCompetitors[0]->mProgress, 32.7f);
}

}  // namespace
