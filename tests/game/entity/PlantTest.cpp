// A bed's crop on a fixed step: when its units show, how water starts it,
// when it is ripe, what each harvest leaves, and its saved record.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
#include "game/entity/Plant.h"
#include "game/game/FrameSequences.h"
#include "game/records/SaveLoadManager.h"
#include "tests/support/FixedStep.h"

namespace {

// One simulated frame, a seventieth of a second; waits below are checked to within two of these.
constexpr float kStep = 1.0f / 70.0f;
// Seconds a watered bed waits before growth: the starting delay divided by what it loses per
// second.
constexpr float kWatered = Plant::kStartDelay / Plant::kDelayFall;

class PlantBed : public testing::Test {
 protected:
  // The members are built before this body runs, so mPlant already exists when the sequences are
  // set up, and it still exists when the destructor body frees them.
  PlantBed() { InitFrameSequences(); }
  ~PlantBed() override { FreeFrameSequences(); }

  // A sown crop with water; the delay has run out when this returns.
  void Sow(uint8_t kind, uint8_t portions) {
    // SetType leaves the sown byte alone for a crop, so mSown is set by hand to make the bed look
    // planted.
    mPlant.SetType(kind);
    mPlant.mSown = kind;
    mPlant.mPortions = portions;
    // The extra step covers rounding in the summed steps; the check below wants a delay of exactly
    // zero, not merely a small one.
    Run(kWatered + kStep);
    ASSERT_EQ(mPlant.mDelay, 0.0f);
  }
  void Run(float seconds) { mTime.Run(seconds); }
  // Steps until the condition holds; the time it took, or -1.
  float RunUntil(const std::function<bool()>& done, float limit = 60.0f) { return mTime.RunUntil(done, limit); }

  // Declared ahead of the plant, so it is built before it and destroyed after it.
  SaveLoadManager mRegistry;
  Plant mPlant;
  // Time passes for the plant through this callback alone: a test that calls neither Run nor
  // RunUntil sees the state as Harvest or SetType left it.
  TestSupport::FixedStep mTime{kStep, [this](float step) { mPlant.Update(step); }};
};

// ---- one table per crop: when the later units appear ----

struct UnitStart {
  const char* name;
  uint8_t kind;
  // Index into mProgress, counted from 0, so the second unit is 1.
  int unit;
  // Counted from the end of Sow, not from the watering.
  float seconds;
};

class UnitsAppear : public PlantBed, public testing::WithParamInterface<UnitStart> {};

TEST_P(UnitsAppear, AtTheirStaggeredStart) {
  const UnitStart& c = GetParam();
  Sow(c.kind, 3);
  // A waiting unit holds a negative progress, so reaching zero marks its start.
  const float t = RunUntil([&] { return mPlant.mProgress[c.unit] >= 0.0f; });
  // The watering run ends a step past the delay, so the unit may have
  // started up to one step early.
  EXPECT_NEAR(t, c.seconds, 2 * kStep);
}

// The carrot times agree with waiting values of -2 and -4 climbing at 7 per second: 2/7 and 4/7 of
// a second.
const UnitStart kUnitStarts[] = {
    {"CarrotSecond", Plant::kCarrot, 1, 2.0f / 7.0f},   {"CarrotThird", Plant::kCarrot, 2, 4.0f / 7.0f},
    {"PotatoesSecond", Plant::kPotatoes, 1, 6.0f},      {"PotatoesThird", Plant::kPotatoes, 2, 12.0f},
    {"WheatSecond", Plant::kWheat, 1, 6.0f},            {"WheatThird", Plant::kWheat, 2, 12.0f},
};

INSTANTIATE_TEST_SUITE_P(Crops, UnitsAppear, testing::ValuesIn(kUnitStarts),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- water ----

TEST_F(PlantBed, ASownBedNeverWateredKeepsItsSeedsAndNeverGrows) {
  // Sow is not used here because it would give the bed portions, and those are what set the delay
  // running.
  mPlant.SetType(Plant::kCarrot);
  mPlant.mSown = Plant::kCarrot;
  Run(30.0f);
  EXPECT_EQ(mPlant.mDelay, Plant::kStartDelay);
  EXPECT_EQ(mPlant.mProgress[0], 0.0f);
  // The two are tested as a pair: IsRipe alone is not promised to be false for a bed without
  // portions.
  EXPECT_FALSE(mPlant.IsRipe() && mPlant.mPortions > 0);
}

TEST_F(PlantBed, AWateredBedWaitsFourSecondsAtOneAndAHalfPerSecond) {
  mPlant.SetType(Plant::kTomato);
  mPlant.mPortions = 2;
  // Strictly above zero, because unit 0 already rests at exactly 0 while the delay runs.
  const float t = RunUntil([&] { return mPlant.mProgress[0] > 0.0f; });
  EXPECT_NEAR(t, kWatered, 2 * kStep);
}

// ---- carrots ----

TEST_F(PlantBed, CarrotsWithOnePortionGrowOnlyTheFirstUnit) {
  Sow(Plant::kCarrot, 1);
  Run(10.0f);
  // Ten seconds is more than the unit needs; progress stops at the last index of its sequence and
  // does not wrap.
  EXPECT_EQ(mPlant.mProgress[0], Plant::LastIndex(25, 0));
  // Units without a portion keep their waiting values exactly, and the bed still counts as ripe
  // without them.
  EXPECT_EQ(mPlant.mProgress[1], -2.0f);
  EXPECT_EQ(mPlant.mProgress[2], -4.0f);
  EXPECT_TRUE(mPlant.IsRipe());
}

TEST_F(PlantBed, CarrotsWithThreePortionsRipenWhenEveryUnitIsDone) {
  Sow(Plant::kCarrot, 3);
  // Unit 0 has the longest sequence but the earliest start.
  const float t = RunUntil([&] { return mPlant.IsRipe(); });
  // RunUntil gives -1 when the limit passes, so this also catches a crop that never ripens.
  ASSERT_GT(t, 0.0f);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(mPlant.mProgress[i], Plant::LastIndex(25, i)) << i;
  // Carrots have no closing animation: two harvests leave the crop standing, and the third clears
  // kind and sown byte at once, with no step run in between.
  mPlant.Harvest();
  mPlant.Harvest();
  EXPECT_EQ(mPlant.Kind(), Plant::kCarrot);
  mPlant.Harvest();
  EXPECT_EQ(mPlant.Kind(), Plant::kNone);
  EXPECT_EQ(mPlant.mSown, 0);
}

// ---- tomato ----

TEST_F(PlantBed, ATomatoOfThreePortionsShowsItsRipeFramesThenWithersAndEmpties) {
  Sow(Plant::kTomato, 3);
  ASSERT_GT(RunUntil([&] { return mPlant.IsRipe(); }), 0.0f);
  // Indexed by harvests already made: 48 with all three portions, 35 after one, 23 after two.
  const int expected[] = {48, 35, 23};
  for (int harvest = 0; harvest < 3; ++harvest) {
    EXPECT_EQ(mPlant.StemFrame(), expected[harvest]) << "after " << harvest << " harvests";
    // No time runs between harvests, so the plant must still be ripe straight after losing a
    // portion.
    ASSERT_TRUE(mPlant.IsRipe());
    mPlant.Harvest();
    EXPECT_FLOAT_EQ(mPlant.mShake, 0.2f);
  }
  // The last harvest does not empty the bed itself; it starts the withering, and later updates
  // clear the kind.
  EXPECT_EQ(mPlant.mState, Plant::kWithering);
  EXPECT_FALSE(mPlant.IsRipe());
  EXPECT_GT(RunUntil([&] { return mPlant.Kind() == Plant::kNone; }, 5.0f), 0.0f);
}

// ---- wheat ----

TEST_F(PlantBed, WheatCutsSheafTwoThenOneThenZeroAndEmptiesWhenTheLastCutEnds) {
  Sow(Plant::kWheat, 3);
  ASSERT_GT(RunUntil([&] { return mPlant.IsRipe(); }), 0.0f);
  // Sheaves go from the highest index down, and the state names the one being cut plus one: 3, 2,
  // then 1. The cut reuses that sheaf's progress, restarted from 0.
  for (int sheaf = 2; sheaf >= 0; --sheaf) {
    ASSERT_TRUE(mPlant.IsRipe()) << sheaf;
    mPlant.Harvest();
    EXPECT_EQ(mPlant.mState, sheaf + 1);
    EXPECT_EQ(mPlant.mProgress[sheaf], 0.0f);
    if (sheaf > 0) {
      Run(3.0f);
      // A cut plays its own sequence, at 3 + sheaf: 5 for sheaf 2 and 4 for sheaf 1.
      EXPECT_EQ(mPlant.mProgress[sheaf], Plant::LastIndex(29, 3 + sheaf));
      EXPECT_EQ(mPlant.Kind(), Plant::kWheat);
    }
  }
  // The last cut has started but no time has run, so the wheat is still there until that animation
  // ends.
  EXPECT_EQ(mPlant.Kind(), Plant::kWheat);
  EXPECT_GT(RunUntil([&] { return mPlant.Kind() == Plant::kNone; }, 5.0f), 0.0f);
}

// ---- the other crops ripen and empty ----

struct Cycle {
  const char* name;
  uint8_t kind;
};

class CropCycle : public PlantBed, public testing::WithParamInterface<Cycle> {};

TEST_P(CropCycle, RipensAndEmptiesAfterEveryPortion) {
  Sow(GetParam().kind, 2);
  for (int portion = 0; portion < 2; ++portion) {
    // The bound is -0.5 and not 0 because a wait of zero is valid: a tomato is still ripe right
    // after a harvest. Only the -1 of a timeout fails.
    ASSERT_GT(RunUntil([&] { return mPlant.IsRipe(); }), -0.5f) << portion;
    mPlant.Harvest();
  }
  EXPECT_GT(RunUntil([&] { return mPlant.Kind() == Plant::kNone; }, 10.0f), -0.5f);
}

const Cycle kCycles[] = {{"Carrot", Plant::kCarrot},       {"Tomato", Plant::kTomato},
                         {"Potatoes", Plant::kPotatoes},   {"Sunflower", Plant::kSunflower},
                         {"Wheat", Plant::kWheat}};

INSTANTIATE_TEST_SUITE_P(Crops, CropCycle, testing::ValuesIn(kCycles),
                         [](const auto& info) { return std::string(info.param.name); });

// Potatoes sown under a wheat type shows that the two bytes are independent until the type becomes
// none.
TEST_F(PlantBed, KindZeroClearsTheSownByteAndACropKeepsIt) {
  mPlant.mSown = Plant::kPotatoes;
  mPlant.SetType(Plant::kWheat);
  EXPECT_EQ(mPlant.mSown, Plant::kPotatoes);
  EXPECT_EQ(mPlant.mState, Plant::kWheatGrowing);
  mPlant.SetType(Plant::kNone);
  EXPECT_EQ(mPlant.mSown, 0);
}

// ---- record ----

std::vector<uint8_t> Record(Plant& plant) {
  Orvik::BinaryWriter writer;
  plant.Save(writer);
  return writer.Bytes();
}

TEST_F(PlantBed, TheRecordIsTheBaseAndThirtyNineBytesAndReadsBackByteForByte) {
  Sow(Plant::kTomato, 3);
  // Growth for three seconds moves the progress off its starting value, so a field lost in loading
  // would show in the second record.
  Run(3.0f);
  const std::vector<uint8_t> bytes = Record(mPlant);
  ASSERT_EQ(bytes.size(), 11u + 39u);
  EXPECT_EQ(bytes[1], Plant::kTomato);
  Plant copy;
  Orvik::BinaryReader reader(bytes.data(), bytes.size());
  copy.Load(reader);
  ASSERT_TRUE(reader.Ok());
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(Record(copy), bytes);
}

// Offsets in the record: 1 type, 11 sown, 12 portions, 13.. progress,
// 25.. second progress, 37 delay, 49 state.
struct Damage {
  const char* name;
  uint8_t kind;
  std::size_t offset;
  std::vector<uint8_t> bytes;
};

class DamagedPlant : public PlantBed, public testing::WithParamInterface<Damage> {};

TEST_P(DamagedPlant, FailsTheReaderAndChangesNothing) {
  const Damage& c = GetParam();
  Sow(c.kind, 2);
  std::vector<uint8_t> bytes = Record(mPlant);
  if (c.bytes.empty())
    bytes.resize(c.offset);
  else
    std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(c.offset));
  // A fresh plant, not the sown one, so a field taken from the refused record would change its
  // bytes.
  Plant target;
  const std::vector<uint8_t> before = Record(target);
  Orvik::BinaryReader reader(bytes.data(), bytes.size());
  target.Load(reader);
  EXPECT_FALSE(reader.Ok());
  EXPECT_EQ(Record(target), before);
}

// Floats are written low byte first: 00 00 48 42 is 0x42480000, which is 50. Which states are
// valid depends on the crop, so those rows name their kind. "Truncated" drops just the last byte,
// the state.
const Damage kDamages[] = {
    {"KindNoCrop", Plant::kCarrot, 1, {83}},
    {"SownNoCrop", Plant::kCarrot, 11, {89}},
    {"FourPortions", Plant::kCarrot, 12, {4}},
    {"TomatoStateThree", Plant::kTomato, 49, {3}},
    {"SunflowerStateFour", Plant::kSunflower, 49, {4}},
    {"WheatStateZero", Plant::kWheat, 49, {0}},
    {"CarrotStateOne", Plant::kCarrot, 49, {1}},
    {"ProgressNotANumber", Plant::kCarrot, 13, {0x00, 0x00, 0xC0, 0x7F}},
    {"ProgressPastTheSequence", Plant::kCarrot, 13, {0x00, 0x00, 0x48, 0x42}},  // 50
    {"SecondProgressInfinite", Plant::kPotatoes, 25, {0x00, 0x00, 0x80, 0x7F}},
    {"DelayNegative", Plant::kCarrot, 37, {0x00, 0x00, 0x80, 0xBF}},
    {"Truncated", Plant::kCarrot, 49, {}},
};

INSTANTIATE_TEST_SUITE_P(Records, DamagedPlant, testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
