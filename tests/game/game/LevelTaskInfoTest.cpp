// The level's goals and money: goals in money-first order, the money goal
// following the money until met, goods goals counting down, the money never
// below zero, and the 10-byte record with what a damaged one looks like.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
#include "game/game/LevelCodes.h"
#include "game/game/LevelTaskInfo.h"
#include "game/records/SaveLoadManager.h"
#include "tests/support/AssertionRecorder.h"

namespace {

// Two different goods codes, carrot below tomato. The cases below add goals to a LevelTaskInfo
// directly, without a level, feed it money and goods through AddMoney and UpdateTask, and read
// back the remaining amounts and mComplete; two goods are needed so that one can be seen to leave
// the other's goal alone.
constexpr uint8_t kCarrot = 84;
constexpr uint8_t kTomato = 85;

// Reads the amounts in the order of mGoals, so comparing the result checks the goals' order along
// with their counts.
std::vector<int32_t> Remaining(const LevelTaskInfo& info) {
  std::vector<int32_t> out;
  for (const LevelTaskInfo::Obj* goal : info.mGoals) out.push_back(goal->remaining);
  return out;
}

// The balance runs 600, 400, 1100, 0 against a target of 1000, so the remaining amount goes 400,
// 600, 0 and then holds at 0: once met, the goal no longer looks at the balance.
TEST(LevelTaskInfo, MoneyGoalFollowsTheMoneyUntilMetThenStays) {
  LevelTaskInfo info;
  info.AddGoal(1000, GOOD_MONEY);
  info.AddGoal(1, kCarrot);
  info.mMoney = 0;
  ASSERT_TRUE(info.AddMoney(600));
  EXPECT_EQ(info.mGoals[0]->remaining, 400);
  ASSERT_TRUE(info.AddMoney(-200));
  EXPECT_EQ(info.mGoals[0]->remaining, 600);
  ASSERT_TRUE(info.AddMoney(700));
  EXPECT_EQ(info.mGoals[0]->remaining, 0);
  EXPECT_EQ(info.mComplete, 0) << "the carrot is still missing";
  ASSERT_TRUE(info.AddMoney(-1100));
  EXPECT_EQ(info.mGoals[0]->remaining, 0) << "a met goal stays met";
  // The last goal is met while the balance is back at 0, so completion rests on the goals'
  // remaining amounts and not on the money held now.
  info.UpdateTask(-1, kCarrot);
  EXPECT_EQ(info.mComplete, 1);
}

TEST(LevelTaskInfo, GoodsGoalCountsDownAndStopsAtZero) {
  LevelTaskInfo info;
  info.AddGoal(3, kTomato);
  for (int i = 0; i < 2; ++i) info.UpdateTask(-1, kTomato);
  EXPECT_EQ(info.mComplete, 0);
  info.UpdateTask(-1, kTomato);
  EXPECT_EQ(info.mComplete, 1);
  // A fourth tomato against a goal of three: the count must stop at 0 and not run to -1.
  info.UpdateTask(-1, kTomato);
  EXPECT_EQ(Remaining(info), std::vector<int32_t>{0});
  // A good that no goal asks for must not take back a completion already reached.
  info.UpdateTask(-1, kCarrot);
  EXPECT_EQ(info.mComplete, 1);
}

TEST(LevelTaskInfo, MoneyComesFirstAndEqualGoodsKeepFileOrder) {
  LevelTaskInfo info;
  info.AddGoal(2, kCarrot);
  info.AddGoal(500, GOOD_MONEY);
  info.AddGoal(5, kTomato);
  info.AddGoal(7, kCarrot);
  ASSERT_EQ(info.mGoals.size(), 4u);
  EXPECT_EQ(info.mGoals[0]->good, GOOD_MONEY);
  EXPECT_EQ(info.mGoals[1]->target, 2);
  EXPECT_EQ(info.mGoals[2]->target, 7);
  EXPECT_EQ(info.mGoals[3]->good, kTomato);
  info.UpdateTask(-1, kCarrot);
  // From targets 500, 2, 7 and 5 only the carrot goals drop, to 1 and 6; the search must not stop
  // at the first goal that matches.
  EXPECT_EQ(Remaining(info), (std::vector<int32_t>{500, 1, 6, 5})) << "one carrot counts for both carrot goals";
  info.Clear();
  EXPECT_TRUE(info.mGoals.empty());
}

// With an empty list "every goal is met" holds trivially, so having no goals needs its own rule,
// or the first coin would win the level.
TEST(LevelTaskInfo, WithoutGoalsTheLevelIsNeverComplete) {
  LevelTaskInfo info;
  info.AddMoney(100000);
  info.UpdateTask(-1, kCarrot);
  EXPECT_EQ(info.mComplete, 0);
}

// The balance before and after one AddMoney call; for a refused call the two are equal.
struct MoneyCase {
  const char* name;
  int32_t start;
  int32_t delta;
  bool accepted;
  int32_t after;
};

class AddMoney : public testing::TestWithParam<MoneyCase> {};

// The start is written straight into mMoney, so only the call under test goes through the check.
TEST_P(AddMoney, RefusesWhatCannotBePaid) {
  LevelTaskInfo info;
  info.mMoney = GetParam().start;
  EXPECT_EQ(info.AddMoney(GetParam().delta), GetParam().accepted);
  EXPECT_EQ(info.mMoney, GetParam().after);
}

// Both edges of the range: 50 - 50 = 0 is still allowed and 50 - 51 = -1 is not, while the largest
// value less one, plus 2, is one past what int32_t holds. A refused sum must leave the balance
// untouched.
const MoneyCase kMoneyCases[] = {
    {"ToExactlyZero", 50, -50, true, 0},
    {"ToMinusOne", 50, -51, false, 50},
    {"Earning", 0, 50, true, 50},
    {"PastTheTop", std::numeric_limits<int32_t>::max() - 1, 2, false, std::numeric_limits<int32_t>::max() - 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, AddMoney, testing::ValuesIn(kMoneyCases),
                         [](const testing::TestParamInfo<MoneyCase>& info) { return info.param.name; });

TEST(LevelTaskInfo, RecordIsTenBytesAndRegistersFirst) {
  // The registry has to exist before the goals, which enter themselves into it on construction;
  // nothing here adds them by hand.
  SaveLoadManager registry;
  LevelTaskInfo info;
  EXPECT_EQ(registry.GetCount(), 1u);
  info.mMoney = 0x01020304;
  info.mTime = 2.0f;
  info.AddGoal(10, GOOD_MONEY);
  Orvik::BinaryWriter writer;
  info.Save(writer);
  // Low byte first: 0x01020304 gives 4, 3, 2, 1, then come two single bytes of 0, then 2.0f, which
  // is 0x40000000, as 0, 0, 0, 0x40. The goal added above leaves no byte.
  EXPECT_EQ(writer.Bytes(), (std::vector<unsigned char>{4, 3, 2, 1, 0, 0, 0, 0, 0, 0x40}));

}

// One record's money and time, and whether the reader must still be good after loading them.
struct RecordCase {
  const char* name;
  int32_t money;
  float time;
  bool loads;
};

class TaskRecord : public testing::TestWithParam<RecordCase> {};

TEST_P(TaskRecord, DamagedValuesAreAMismatch) {
  Orvik::BinaryWriter writer;
  writer.WriteI32(GetParam().money);
  writer.WriteU8(0);
  writer.WriteU8(0);
  writer.WriteF32(GetParam().time);
  LevelTaskInfo info;
  // Values unlike any in the table, so that a refused record that overwrote the money would show.
  info.mMoney = 77;
  info.mTime = 3.0f;
  info.AddGoal(5, kCarrot);
  Orvik::BinaryReader reader(writer.Bytes().data(), writer.Size());
  info.Load(reader);
  EXPECT_EQ(reader.Ok(), GetParam().loads);
  EXPECT_EQ(reader.Position(), 10u) << "the whole record is read either way";
  EXPECT_EQ(info.mMoney, GetParam().loads ? GetParam().money : 77);
  EXPECT_EQ(info.mGoals.size(), 1u) << "goals are not part of the record";
}

// Zero is the lowest value accepted for both fields. NaN and infinity have their own rows because
// a plain "less than zero" test lets both through.
const RecordCase kRecords[] = {
    {"Sound", 1234, 61.5f, true},
    {"ZeroMoneyZeroTime", 0, 0.0f, true},
    {"NegativeMoney", -1, 1.0f, false},
    {"NegativeTime", 10, -0.5f, false},
    {"NanTime", 10, std::nanf(""), false},
    {"InfiniteTime", 10, std::numeric_limits<float>::infinity(), false},
};

INSTANTIATE_TEST_SUITE_P(Records, TaskRecord, testing::ValuesIn(kRecords),
                         [](const testing::TestParamInfo<RecordCase>& info) { return info.param.name; });

TEST(LevelTaskInfo, ShortRecordFailsTheReader) {
  // Seven bytes hold the money, the two single bytes and only one of the time's four.
  const unsigned char bytes[] = {1, 0, 0, 0, 0, 0, 0};
  LevelTaskInfo info;
  Orvik::BinaryReader reader(bytes, sizeof bytes);
  info.Load(reader);
  EXPECT_TRUE(reader.Failed());
  // The money's four bytes are whole and say 1, yet it stays 0: nothing is taken over until the
  // whole record has been read.
  EXPECT_EQ(info.mMoney, 0);
}

// Needs every LevelTaskInfo of earlier cases to be gone, since the getter hands out the one that
// is alive; with none it reports and returns null.
TEST(LevelTaskInfo, GetterReportsWhenThereIsNone) {
  TestSupport::AssertionRecorder reports;
  EXPECT_EQ(_GetLevelTaskInfo(), nullptr);
  EXPECT_TRUE(reports.Saw("LevelTaskInfo::mSingleton==NULL"));
}

}  // namespace
