// The built-in frame tables and the code lookups. Lengths and sums were
// added up by hand from the tables, so a slip in any one value shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/util/Array.h"
#include "engine/util/Vector2.h"
#include "game/game/FrameSequences.h"

namespace {

struct SequenceCase {
  int number;
  int length;
  int sum;
};

// GoogleTest accepts only letters, digits and underscores in a parameter name and wants each name
// unique, so the table must not hold a number twice.
std::string SequenceName(const testing::TestParamInfo<SequenceCase>& info) {
  return "Sequence" + std::to_string(info.param.number);
}

// The numbers 25 to 32 and 39 are left out because they name last-index or offset lists, not frame
// sequences. The 32 rows match the count of 32 in EveryNumberHasOneKindAndNoneBeyond, so a new
// sequence has to be entered in both places.
const SequenceCase kSequences[] = {
    {0, 13, 74},    {1, 12, 56},    {2, 9, 30},     {3, 9, 34},    {4, 64, 750},  {5, 71, 1112},
    {6, 75, 1506},  {7, 10, 112},   {8, 4, 122},    {9, 72, 581},  {10, 64, 535}, {11, 63, 523},
    {12, 11, 66},   {13, 56, 399},  {14, 56, 150},  {15, 47, 45},  {16, 53, 45},  {17, 6, 32},
    {18, 4, 54},    {19, 68, 1350}, {20, 71, 1298}, {21, 53, 1079}, {22, 15, 88}, {23, 9, 70},
    {24, 9, 66},    {33, 18, 154},  {34, 18, 130},  {35, 18, 84},  {36, 18, 109}, {37, 18, 109},
    {38, 18, 109},  {40, 13, 74},
};

// The tables sit behind free functions and are shared by the whole test program, so each test
// fills them on entry and empties them on exit. No test here builds on what another one left
// behind.
class FrameTables : public testing::Test {
 protected:
  FrameTables() { InitFrameSequences(); }
  ~FrameTables() override { FreeFrameSequences(); }
};

class FrameSequence : public FrameTables, public testing::WithParamInterface<SequenceCase> {};

TEST_P(FrameSequence, LengthAndSum) {
  const SequenceCase& c = GetParam();
  Orvik::Array<uint8_t>* frames = GetFrameSequence(c.number);
  ASSERT_NE(frames, nullptr);
  ASSERT_EQ(frames->GetUsed(), c.length);
  int sum = 0;
  for (int k = 0; k < frames->GetUsed(); ++k) sum += (*frames)[k];
  EXPECT_EQ(sum, c.sum);
  EXPECT_EQ(GetLastIndexList(c.number), nullptr);
  EXPECT_EQ(GetOffsetList(c.number), nullptr);
}

INSTANTIATE_TEST_SUITE_P(All, FrameSequence, testing::ValuesIn(kSequences), SequenceName);

TEST_F(FrameTables, SunflowerSequencesStartWithEmptyFrames) {
  for (auto [number, zeros] : {std::pair{14, 34}, {15, 38}, {16, 44}}) {
    Orvik::Array<uint8_t>& frames = *GetFrameSequence(number);
    for (int k = 0; k < zeros; ++k) ASSERT_EQ(frames[k], 0) << number << " at " << k;
    // The first frame after the zeros must be 1. Sequence 15 then has 47 - 38 = 9 frames left and
    // sequence 16 has 53 - 44 = 9; both have the sum 45, which is what 1 to 9 add up to.
    EXPECT_EQ(frames[zeros], 1) << number;
  }
}

TEST_F(FrameTables, LastIndexListsHoldEachSequenceLengthLessOne) {
  struct List {
    int number;
    // The sequences behind the entries, in entry order. List 25 runs 1, 3, 2, whose lengths 12, 9
    // and 9 give 11, 8 and 8.
    std::vector<int> sources;
    std::vector<float> entries;
  };
  const List lists[] = {
      {25, {1, 3, 2}, {11, 8, 8}},
      {26, {4, 5, 6, 7}, {63, 70, 74, 9}},
      {27, {9, 10, 11, 12}, {71, 63, 62, 10}},
      {28, {13, 14, 15, 16, 17}, {55, 55, 46, 52, 5}},
      {29, {19, 20, 21, 22, 23, 24}, {67, 70, 52, 14, 8, 8}},
      {39, {33, 34, 35, 36, 37, 38}, {17, 17, 17, 17, 17, 17}},
  };
  for (const List& list : lists) {
    Orvik::Array<float>* entries = GetLastIndexList(list.number);
    ASSERT_NE(entries, nullptr) << list.number;
    ASSERT_EQ(entries->GetUsed(), static_cast<int>(list.entries.size())) << list.number;
    for (std::size_t k = 0; k < list.entries.size(); ++k) {
      EXPECT_EQ((*entries)[static_cast<int>(k)], list.entries[k]) << list.number << " entry " << k;
      // The check above compares with the literal, this one with the live table, so a sequence
      // whose length changes without its list entry fails here. Whole numbers this small are exact
      // in a float, so plain equality holds.
      EXPECT_EQ((*entries)[static_cast<int>(k)], GetFrameSequence(list.sources[k])->GetUsed() - 1)
          << list.number << " entry " << k;
    }
  }
}

TEST_F(FrameTables, OffsetListsOfTheSunflowerHead) {
  using V = Orvik::Vector2;
  const std::vector<V> still7(7, V(0, 0));
  const std::vector<V> still8(8, V(0, 0));
  std::vector<V> expected30 = still7;
  expected30.insert(expected30.end(), {V(-7, -26), V(-7, -26), V(-5, -21), V(-3, -11), V(-5, -12)});
  std::vector<V> expected31 = still8;
  expected31.insert(expected31.end(), {V(14, 1), V(14, 6), V(15, 9), V(14, 12)});
  std::vector<V> expected32 = still8;
  expected32.insert(expected32.end(), {V(-20, 8), V(-22, 11), V(-20, 12), V(-21, 16)});
  for (auto [number, expected] : {std::pair{30, expected30}, {31, expected31}, {32, expected32}}) {
    Orvik::Array<V>* list = GetOffsetList(number);
    ASSERT_NE(list, nullptr) << number;
    ASSERT_EQ(list->GetUsed(), 12) << number;
    for (int k = 0; k < 12; ++k) {
      EXPECT_EQ((*list)[k].x, expected[k].x) << number << " at " << k;
      EXPECT_EQ((*list)[k].y, expected[k].y) << number << " at " << k;
    }
    EXPECT_EQ(GetFrameSequence(number), nullptr);
  }
}

TEST_F(FrameTables, EveryNumberHasOneKindAndNoneBeyond) {
  int frames = 0, lastIndices = 0, offsets = 0;
  for (int number = 0; number < kFrameSequenceCount; ++number) {
    const int kinds = (GetFrameSequence(number) != nullptr) + (GetLastIndexList(number) != nullptr) +
                      (GetOffsetList(number) != nullptr);
    EXPECT_EQ(kinds, 1) << number;
    frames += GetFrameSequence(number) != nullptr;
    lastIndices += GetLastIndexList(number) != nullptr;
    offsets += GetOffsetList(number) != nullptr;
  }
  // 32 + 6 + 3 = 41, so the last valid number is 40 and the 41 tried below is the first one
  // beyond.
  EXPECT_EQ(frames, 32);
  EXPECT_EQ(lastIndices, 6);
  EXPECT_EQ(offsets, 3);
  for (int number : {-1, 41, 1000}) {
    EXPECT_EQ(GetFrameSequenceKind(number), FrameSequenceKind::None);
    EXPECT_EQ(GetFrameSequence(number), nullptr);
    EXPECT_EQ(GetLastIndexList(number), nullptr);
    EXPECT_EQ(GetOffsetList(number), nullptr);
  }
}

TEST_F(FrameTables, FreeEmptiesAllAndInitFillsAgainFromScratch) {
  FreeFrameSequences();
  for (int number = 0; number < kFrameSequenceCount; ++number) {
    // After a free the lookup may answer null or an empty array; both pass.
    if (auto* a = GetFrameSequence(number)) {
      EXPECT_EQ(a->GetUsed(), 0) << number;
    }
    if (auto* a = GetLastIndexList(number)) {
      EXPECT_EQ(a->GetUsed(), 0) << number;
    }
    if (auto* a = GetOffsetList(number)) {
      EXPECT_EQ(a->GetUsed(), 0) << number;
    }
  }
  InitFrameSequences();
  EXPECT_EQ(GetFrameSequence(4)->GetUsed(), 64);
  EXPECT_EQ(GetLastIndexList(29)->GetUsed(), 6);
  EXPECT_EQ(GetOffsetList(31)->GetUsed(), 12);
  // A second game screen without a free in between still sees single tables.
  InitFrameSequences();
  // An init that appended to filled tables would give 128 frames and 12 entries here.
  EXPECT_EQ(GetFrameSequence(4)->GetUsed(), 64);
  EXPECT_EQ(GetLastIndexList(29)->GetUsed(), 6);
  EXPECT_EQ((*GetLastIndexList(29))[0], 67.0f);
}

// ---- lookups ----

struct Lookup {
  // An int, so that a failure message prints the number; a uint8_t would be streamed as a
  // character.
  int code;
  int result;
};

TEST(GoodsTables, GoodImageIndex) {
  // The codes have gaps, and 125 gives 27 although its neighbours 122 and 126 give 18 and 19.
  // Codes in the gaps, such as 90 and 124, must give -1.
  const Lookup cases[] = {{84, 0},   {85, 1},   {86, 2},   {87, 3},   {88, 4},   {89, 5},   {92, 6},
                          {95, 7},   {98, 8},   {101, 9},  {104, 10}, {107, 11}, {110, 12}, {113, 13},
                          {114, 14}, {115, 15}, {118, 16}, {119, 17}, {122, 18}, {126, 19}, {127, 20},
                          {128, 21}, {125, 27}, {0, -1},   {83, -1},  {90, -1},  {91, -1},  {93, -1},
                          {124, -1}, {129, -1}, {255, -1}};
  for (const Lookup& c : cases) EXPECT_EQ(GetGoodImageIndex(static_cast<uint8_t>(c.code)), c.result) << c.code;
}

TEST(GoodsTables, PersTypeByKind) {
  // 4 is also the answer for codes without an entry of their own, so 139 gives the same result as
  // 0 or 255.
  const Lookup cases[] = {{5, 0},   {26, 1},  {30, 1},  {34, 1},  {46, 1},  {50, 1},  {62, 1},
                          {38, 2},  {42, 2},  {54, 2},  {58, 2},  {66, 2},  {136, 3}, {139, 4},
                          {0, 4},   {4, 4},   {6, 4},   {27, 4},  {70, 4},  {152, 4}, {255, 4}};
  for (const Lookup& c : cases) EXPECT_EQ(GetPersTypeByKind(static_cast<uint8_t>(c.code)), c.result) << c.code;
}

TEST(GoodsTables, BuildingFirstGood) {
  // The eleven codes with a good are the same ones that give type 1 or 2 above, and each of their
  // goods has an image index in the first table. 0 means no good.
  const Lookup cases[] = {{26, 98},  {30, 89},  {34, 92}, {38, 115}, {42, 122}, {46, 104}, {50, 95},
                          {54, 119}, {58, 110}, {62, 101}, {66, 107}, {0, 0},    {5, 0},    {27, 0},
                          {70, 0},   {255, 0}};
  for (const Lookup& c : cases) EXPECT_EQ(GetBuildingFirstGood(static_cast<uint8_t>(c.code)), c.result) << c.code;
}

}  // namespace
