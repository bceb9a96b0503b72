// The level record against bytes laid out by hand field by field: it reads
// them, writes them back unchanged, and refuses every shorter copy.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
#include "game/game/LevelFile.h"
#include "game/game/LevelValidator.h"

namespace {

using Bytes = std::vector<unsigned char>;

void U8(Bytes& b, unsigned value) { b.push_back(static_cast<unsigned char>(value)); }
void U16(Bytes& b, unsigned value) {
  U8(b, value & 0xff);
  U8(b, (value >> 8) & 0xff);
}
void U32(Bytes& b, uint32_t value) {
  for (int i = 0; i < 4; ++i) U8(b, (value >> (8 * i)) & 0xff);
}
void F32(Bytes& b, float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, 4);
  U32(b, bits);
}

// A grid cell's code that differs per grid and per cell, so a swapped grid
// or a row-major walk shows.
uint16_t CellCode(int grid, int column, int row) { return static_cast<uint16_t>(grid * 1000 + column * 26 + row + 1); }

struct Fixture {
  Bytes bytes;
  std::vector<std::size_t> boundaries;  // where each field starts, then the end
};

// The record laid out in file order: 2 thieves, 3 offered goods, 9 buyers,
// 2 animated backgrounds.
Fixture HandLaid() {
  Fixture f;
  Bytes& b = f.bytes;
  auto mark = [&] { f.boundaries.push_back(b.size()); };
  mark(); U8(b, 2);                      // background
  mark(); U8(b, 3);                      // gold minutes
  mark(); U8(b, 30);                     // gold seconds
  mark(); U8(b, 5);                      // silver minutes
  mark(); U8(b, 15);                     // silver seconds
  mark(); U32(b, 1500);                  // money
  for (int g = 0; g < 6; ++g) {
    mark(); U8(b, g == 0 ? 20 : (g == 2 ? 7 : 0));
    mark(); U32(b, g == 0 ? 2500 : (g == 2 ? 12 : 0));
  }
  mark(); U8(b, 2);                      // thieves
  for (int t = 0; t < 2; ++t) {
    mark(); U8(b, 1 + t); U8(b, 10 * t); U8(b, 4 + t); U8(b, 20 - t);
  }
  mark(); U8(b, 3);                      // offered goods
  for (unsigned code : {1u, 0u, 9u}) { mark(); U8(b, code); }
  mark(); U8(b, 9);                      // buyers
  for (unsigned code = 1; code <= 9; ++code) { mark(); U8(b, code); }
  for (int grid = 0; grid < 6; ++grid) {  // three tile layers, ground, unused, objects
    mark();
    for (int column = 0; column < 16; ++column)
      for (int row = 0; row < 26; ++row) U16(b, CellCode(grid, column, row));
  }
  mark(); U32(b, 2);                     // animated backgrounds
  const char* names[] = {"Flag", "Reeds"};
  for (int a = 0; a < 2; ++a) {
    mark();
    Bytes name(60, 0);
    std::memcpy(name.data(), names[a], std::strlen(names[a]));
    b.insert(b.end(), name.begin(), name.end());
    F32(b, 100.5f + a); F32(b, 300.25f); U8(b, a); U32(b, static_cast<uint32_t>(a * 3));
  }
  mark();
  return f;
}

TEST(LevelFile, ReadsHandLaidBytesAndWritesThemBack) {
  const Fixture f = HandLaid();
  ASSERT_EQ(f.bytes.size(), 42u + 4 * 2 + 3 + 9 + 4996 + 73 * 2);
  Orvik::BinaryReader reader(f.bytes.data(), f.bytes.size());
  LevelFile level;
  ASSERT_TRUE(level.Read(reader));
  EXPECT_TRUE(reader.AtEnd());

  EXPECT_EQ(level.mBackground, 2);
  EXPECT_EQ(level.mGoldMinutes, 3);
  EXPECT_EQ(level.mGoldSeconds, 30);
  EXPECT_EQ(level.mSilverMinutes, 5);
  EXPECT_EQ(level.mSilverSeconds, 15);
  EXPECT_EQ(level.mMoney, 1500u);
  EXPECT_EQ(level.mGoals[0], (LevelFile::Goal{20, 2500}));
  EXPECT_EQ(level.mGoals[2], (LevelFile::Goal{7, 12}));
  EXPECT_EQ(level.mGoals[5], (LevelFile::Goal{0, 0}));
  ASSERT_EQ(level.mThieves.size(), 2u);
  EXPECT_EQ(level.mThieves[1], (LevelFile::Thief{2, 10, 5, 19}));
  EXPECT_EQ(level.mOffered, (std::vector<uint8_t>{1, 0, 9}));
  EXPECT_EQ(level.mBuyers, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  const LevelFile::Grid* grids[] = {&level.mTiles[0], &level.mTiles[1], &level.mTiles[2],
                                    &level.mGround,   &level.mUnused,   &level.mObjects};
  for (int grid = 0; grid < 6; ++grid)
    for (auto [column, row] : {std::pair{0, 0}, {0, 25}, {1, 0}, {7, 13}, {15, 25}})
      EXPECT_EQ(LevelFile::At(*grids[grid], column, row), CellCode(grid, column, row))
          << "grid " << grid << " cell " << column << "," << row;
  ASSERT_EQ(level.mAnims.size(), 2u);
  EXPECT_EQ(level.mAnims[1].name, "Reeds");
  EXPECT_FLOAT_EQ(level.mAnims[1].x, 101.5f);
  EXPECT_FLOAT_EQ(level.mAnims[1].y, 300.25f);
  EXPECT_EQ(level.mAnims[1].meshFlag, 1);
  EXPECT_EQ(level.mAnims[1].layer, 3u);

  Orvik::BinaryWriter writer;
  level.Write(writer);
  ASSERT_TRUE(writer.Ok());
  EXPECT_EQ(writer.Bytes(), f.bytes);
}

TEST(LevelFile, AtAnswersZeroOutsideTheField) {
  LevelFile::Grid grid;
  grid.fill(7);
  EXPECT_EQ(LevelFile::At(grid, 15, 25), 7);
  for (auto [column, row] : {std::pair{-1, 0}, {16, 0}, {0, -1}, {0, 26}}) EXPECT_EQ(LevelFile::At(grid, column, row), 0);
}

// Every copy cut short, at each field's start and inside fields, fails to
// read and reads nothing beyond its bytes (the sanitizer build watches).
TEST(LevelFile, EveryCutCopyFails) {
  const Fixture f = HandLaid();
  std::vector<std::size_t> cuts(f.boundaries.begin(), f.boundaries.end() - 1);
  for (std::size_t b : f.boundaries)
    if (b > 1) cuts.push_back(b - 1);
  for (std::size_t inside : {6u, 100u, 1000u, 3000u, 4500u}) cuts.push_back(inside);
  cuts.push_back(f.bytes.size() - 1);
  for (std::size_t cut : cuts) {
    ASSERT_LT(cut, f.bytes.size());
    Bytes copy(f.bytes.begin(), f.bytes.begin() + static_cast<std::ptrdiff_t>(cut));
    Orvik::BinaryReader reader(copy.data(), copy.size());
    LevelFile level;
    EXPECT_FALSE(level.Read(reader)) << "cut at " << cut;
  }
}

// The animated-background count is a claim on the bytes left.
struct CountCase {
  std::string name;
  int32_t count;
  std::size_t records;  // records actually present
  bool ok;
  std::size_t read;
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class AnimCount : public testing::TestWithParam<CountCase> {};

TEST_P(AnimCount, IsCheckedAgainstTheBytesLeft) {
  const CountCase& c = GetParam();
  Fixture f = HandLaid();
  Bytes bytes(f.bytes.begin(), f.bytes.begin() + static_cast<std::ptrdiff_t>(f.boundaries[f.boundaries.size() - 4]));
  U32(bytes, static_cast<uint32_t>(c.count));
  for (std::size_t r = 0; r < c.records; ++r) {
    Bytes record(73, 0);
    record[0] = 'A';
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  Orvik::BinaryReader reader(bytes.data(), bytes.size());
  LevelFile level;
  EXPECT_EQ(level.Read(reader), c.ok);
  EXPECT_EQ(level.mAnims.size(), c.read);
}

INSTANTIATE_TEST_SUITE_P(LevelFile, AnimCount,
                         testing::ValuesIn(std::vector<CountCase>{
                             {"NegativeMeansNone", -5, 0, true, 0},
                             {"ZeroMeansNone", 0, 0, true, 0},
                             {"ExactFit", 3, 3, true, 3},
                             {"OneMoreThanTheBytesHold", 4, 3, false, 0},
                             {"Huge", 0x7fffffff, 1, false, 0},
                             {"TrailingBytesAreLeftAlone", 1, 2, true, 1},
                         }),
                         [](const auto& info) { return info.param.name; });

// Whole files whose values the loader must refuse: they read, and the rules
// name what is wrong.
struct DamageCase {
  std::string name;
  std::size_t field;  // index into the fixture's field starts
  Bytes value;        // little-endian bytes written there
  std::string rule;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedValue : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedValue, ReadsAndIsRefused) {
  const DamageCase& c = GetParam();
  Fixture f = HandLaid();
  const std::size_t at = c.field < f.boundaries.size() ? f.boundaries[c.field] : f.bytes.size() - c.value.size();
  std::copy(c.value.begin(), c.value.end(), f.bytes.begin() + static_cast<std::ptrdiff_t>(at));
  Orvik::BinaryReader reader(f.bytes.data(), f.bytes.size());
  LevelFile level;
  ASSERT_TRUE(level.Read(reader));
  bool named = false;
  for (const LevelProblem& p : LevelValidator::Refusals(level)) named = named || p.rule == c.rule;
  EXPECT_TRUE(named) << c.rule;
}

// Field starts of the fixture: 5 money, 6 first goal code, 7 its amount,
// 18 thief count, 19 first thief record, 21 offered count, 22 first offered
// code, 26 first buyer code; the last four bytes are the last record's layer.
INSTANTIATE_TEST_SUITE_P(LevelFile, DamagedValue,
                         testing::ValuesIn(std::vector<DamageCase>{
                             {"MoneyOf2To31", 5, {0, 0, 0, 0x80}, "money"},
                             {"GoalCode21", 6, {21}, "goal-code"},
                             {"GoalAmountOf2To31", 7, {0, 0, 0, 0x80}, "goal-amount"},
                             {"ThiefInColumn16", 19, {1, 0, 16, 3}, "thief-cell"},
                             {"OfferedCode200", 22, {200}, "offered-code"},
                             {"BuyerCode15", 26, {15}, "buyer-code"},
                             {"BuyerCodeZero", 26, {0}, "buyers"},
                             {"AnimLayer4", 1000, {4, 0, 0, 0}, "anim-layer"},
                             {"AnimLayerMinus1", 1000, {0xff, 0xff, 0xff, 0xff}, "anim-layer"},
                         }),
                         [](const auto& info) { return info.param.name; });

TEST(LevelFile, LongNamesKeepFiftyNineBytesAndWritingCountsFitTheirFields) {
  LevelFile level;
  level.mAnims.push_back({std::string(80, 'n'), 1, 2, 0, 0});
  Orvik::BinaryWriter writer;
  level.Write(writer);
  ASSERT_TRUE(writer.Ok());
  Orvik::BinaryReader reader(writer.Bytes().data(), writer.Size());
  LevelFile back;
  ASSERT_TRUE(back.Read(reader));
  EXPECT_EQ(back.mAnims.at(0).name, std::string(59, 'n'));

  level.mBuyers.assign(256, 1);
  Orvik::BinaryWriter tooMany;
  level.Write(tooMany);
  EXPECT_FALSE(tooMany.Ok()) << "256 buyers do not fit a one-byte count";
}

}  // namespace
