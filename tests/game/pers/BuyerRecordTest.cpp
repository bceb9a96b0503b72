// The buyers' and the character manager's records: laid field by field
// (with and without the professor's monster) and written back equal; every
// value that cannot be this buyer's or this level's is a mismatch that
// changes nothing; a demo level saved with buyers in the queue, at the
// counter and on their way out is continued where it was.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
#include "game/records/SaveLoadManager.h"
#include "tests/game/pers/BuyerWorld.h"

namespace {

using namespace BuyerTests;
using Bytes = std::vector<unsigned char>;

// Writes the object's record into a fresh writer and hands back its bytes. The tests take it
// before and after a load: equal bytes mean that what the record holds has not changed, while a
// field outside the record would not show.
Bytes Saved(SaveLoadObject& object) {
  Orvik::BinaryWriter writer;
  object.Save(writer);
  return writer.Bytes();
}

// The damage tests for the buyer and for the manager derive from this fixture, so a change to its
// stock or to Sent reaches them as well.
class BuyerRecord : public testing::Test {
 protected:
  void SetUp() override {
    mWorld.Build();
    mWorld.Stock({kTomato, kTomato, kTomato});
  }
  // A buyer out on its way, with a stop ahead, fields all set.
  PersRunBuyer& Sent(uint16_t id, uint8_t kind) {
    PersRunBuyer& buyer = mWorld.Buyer(id);
    // The kind is set before DoAction, because the choice of a stop on the way depends on it.
    buyer.mKind = kind;
    buyer.SetActive(true);
    buyer.SetIJ(0, PersTests::kLower);
    buyer.SetFrameIndexDream(kTomato);
    buyer.DoAction(0);
    // Set after DoAction, which picks stops itself for the kinds that stop, so the record holds
    // this one cell whatever was picked. One is also the most a record may carry: a second is a
    // mismatch below.
    buyer.mStopCells = {IJ{6, PersTests::kLower}};
    buyer.mQueueIndex = 4;
    // A dream code unlike the one kept for the climb, so that two dream fields read in the wrong
    // order would show.
    buyer.mSavedDream = -2;
    buyer.mSavedSpeed = 2.5f;
    buyer.mFingerFrame = 1.5f;
    buyer.mClimbCount = 3;
    buyer.mClimbCounted = 1;
    buyer.mClimbSavedDream = kTomato;
    buyer.mExtraParticleShown = 1;
    buyer.mSleepTimer = 2.0f;
    return buyer;
  }

  BuyerWorld mWorld;
};

TEST_F(BuyerRecord, LaidFieldByFieldWithAndWithoutTheMonsterAndWrittenBackEqual) {
  for (const uint16_t id : {1, 7}) {  // the peasant; the professor, kind 145
    PersRunBuyer& buyer = Sent(id, mWorld.Buyer(id).mKind);
    const bool professor = buyer.mKind == PersRunBuyer::kProfessor;
    ASSERT_EQ(buyer.mMonster != nullptr, professor);
    const Bytes bytes = Saved(buyer);
    Orvik::BinaryReader reader(bytes.data(), bytes.size());
    // The walking part, and then the monster, are read through their own records, which leaves the
    // reader at the first field that belongs to the buyer alone. From there plain reads pin the
    // width and the order of each field.
    PersRun::Record run;
    run.mBase.mPresent = true;
    run.ReadWrite(reader);
    EXPECT_EQ(run.mPath, buyer.mPath);
    if (professor) {
      PersAnimatedManager::Record monster;
      monster.ReadWrite(reader);
      EXPECT_EQ(monster.Name(), "eat_monster");
    }
    // The stop cells come as a count and then i and j for each: here 1, 6 and the lower row.
    EXPECT_EQ(reader.ReadU32(), 1u);
    EXPECT_EQ(reader.ReadI32(), 6);
    EXPECT_EQ(reader.ReadI32(), PersTests::kLower);
    EXPECT_EQ(reader.ReadU32(), id);
    EXPECT_EQ(reader.ReadI32(), -2);
    EXPECT_EQ(reader.ReadI32(), 4);
    EXPECT_EQ(reader.ReadF32(), 2.5f);
    EXPECT_EQ(reader.ReadF32(), 1.5f);
    EXPECT_EQ(reader.ReadU32(), buyer.mWishCount);
    EXPECT_EQ(reader.ReadU8(), buyer.mClimbFear);
    EXPECT_EQ(reader.ReadU16(), 3);
    EXPECT_EQ(reader.ReadU8(), 1);
    EXPECT_EQ(reader.ReadI32(), kTomato);
    EXPECT_EQ(reader.ReadU8(), 1);
    EXPECT_EQ(reader.ReadF32(), 2.0f);
    EXPECT_TRUE(reader.Ok());
    // Together with Ok this proves the layout complete: a field added to the record without a read
    // here leaves bytes over.
    EXPECT_TRUE(reader.AtEnd());

    PersRunBuyer& other = mWorld.Buyer(static_cast<uint16_t>(id + 1));
    (void)other;
    // These three are moved off their saved values so that only the load can bring them back. The
    // same buyer is loaded, since a record with another buyer's id is refused.
    buyer.mStopCells.clear();
    buyer.mQueueIndex = 0;
    buyer.mSleepTimer = PersRunBuyer::kNotSleeping;
    Orvik::BinaryReader back(bytes.data(), bytes.size());
    buyer.Load(back);
    ASSERT_TRUE(back.Ok());
    EXPECT_EQ(buyer.mQueueIndex, 4);
    EXPECT_EQ(buyer.mStopCells.size(), 1u);
    // Saving once more compares the whole record, not just the two fields looked at above.
    EXPECT_EQ(Saved(buyer), bytes);
  }
}

// One change to an otherwise valid record. The name becomes the end of the test's name, so it must
// be unique and made of letters, digits or underscores.
struct Damage {
  const char* name;
  std::function<void(PersRunBuyer::Record&)> change;
};

class BuyerDamage : public BuyerRecord, public testing::WithParamInterface<Damage> {};

TEST_P(BuyerDamage, IsAMismatchThatChangesNothing) {
  // The professor is used because his record carries the monster's part, which two of the cases
  // damage.
  PersRunBuyer& buyer = Sent(7, PersRunBuyer::kProfessor);
  // The record starts from the buyer's real state, so a refusal can only come from the single
  // change made to it. ReadWrite serves both directions and here lays the damaged values out as
  // bytes.
  PersRunBuyer::Record record = buyer.MakeRecord();
  GetParam().change(record);
  Orvik::BinaryWriter writer;
  record.ReadWrite(writer);
  const Bytes before = Saved(buyer);
  const Bytes damaged = writer.Bytes();
  Orvik::BinaryReader reader(damaged.data(), damaged.size());
  buyer.Load(reader);
  // Load returns no result; a mismatch is told by the reader no longer being Ok.
  EXPECT_FALSE(reader.Ok());
  EXPECT_EQ(Saved(buyer), before);
}

// NaN has its own cases because comparisons such as x < 0 or x > 5 are false for it, so a range
// check written that way would let it pass.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Many cases sit just outside what Sent proves acceptable. Queue index 4 loads while 5 and -3 do
// not; a sleep timer of 2 loads while 5.5 does not, and -3 is neither a time nor the mark for not
// sleeping. A finger frame of 1.5 loads while 3 is already too far.
const Damage kDamages[] = {
    {"TwoStopCells", [](auto& r) { r.mStopCells.push_back(IJ{7, PersTests::kLower}); }},
    {"StopOutsideTheField", [](auto& r) { r.mStopCells = {IJ{16, 2}}; }},
    {"AnotherBuyersId", [](auto& r) { r.mBuyerId = 8; }},
    {"AnotherWishCount", [](auto& r) { r.mWishCount = 9; }},
    {"AnotherFear", [](auto& r) { r.mClimbFear = 3; }},
    {"SavedDreamNoCode", [](auto& r) { r.mSavedDream = 90; }},
    {"ClimbSavedDreamNoCode", [](auto& r) { r.mClimbSavedDream = -9; }},
    {"QueueBelowHandedOver", [](auto& r) { r.mQueueIndex = -3; }},
    {"QueuePastThePlaces", [](auto& r) { r.mQueueIndex = 5; }},
    {"SpeedZero", [](auto& r) { r.mSavedSpeed = 0.0f; }},
    {"SpeedNaN", [](auto& r) { r.mSavedSpeed = kNaN; }},
    {"FingerPastItsFrames", [](auto& r) { r.mFingerFrame = 3.0f; }},
    {"FingerNaN", [](auto& r) { r.mFingerFrame = kNaN; }},
    {"ClimbCountPastTheField", [](auto& r) { r.mClimbCount = 417; }},
    {"ClimbCountedTwo", [](auto& r) { r.mClimbCounted = 2; }},
    {"ParticleFlagTwo", [](auto& r) { r.mExtraParticleShown = 2; }},
    {"SleepTimerBetween", [](auto& r) { r.mSleepTimer = -3.0f; }},
    {"SleepTimerPastFive", [](auto& r) { r.mSleepTimer = 5.5f; }},
    {"SleepTimerNaN", [](auto& r) { r.mSleepTimer = kNaN; }},
    {"MonsterAnimationUnknown", [](auto& r) { r.mMonster.mName = {'x', 0}; }},
    {"MonsterTimeNegative", [](auto& r) { r.mMonster.mTime = -1.0f; }},
    {"StopCountHuge", [](auto& r) { r.mStopCells.resize(3000, IJ{1, 1}); }},
};

INSTANTIATE_TEST_SUITE_P(Fields, BuyerDamage, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

// Unlike a buyer's damage this writes the bytes itself. It is given the live manager because a
// valid record repeats the places of that manager's queue.
struct ManagerDamage {
  const char* name;
  std::function<void(Orvik::BinaryWriter&, PersManager&)> write;
};

class ManagerRecord : public BuyerRecord, public testing::WithParamInterface<ManagerDamage> {};

// Lays a manager's record by hand: timer, buyers out, counter flag, number of places, then i, j
// and a flag for each place. With the defaults the places are those of the live queue, all free.
// Place 2 with shift 1 moves only the third place, one column on.
void WriteManager(Orvik::BinaryWriter& w, float timer, int32_t out, uint8_t busy, const PersManager& characters,
                  int32_t changePlace = -1, uint8_t occupied = 0, int32_t shift = 0) {
  w.WriteF32(timer);
  w.WriteI32(out);
  w.WriteU8(busy);
  w.WriteI32(static_cast<int32_t>(characters.mBuyersQue.size()));
  for (std::size_t k = 0; k < characters.mBuyersQue.size(); ++k) {
    // Compared as signed numbers, so the default of -1 matches no place.
    const bool changed = static_cast<int32_t>(k) == changePlace;
    w.WriteI32(characters.mBuyersQue[k].i + (changed ? shift : 0));
    w.WriteI32(characters.mBuyersQue[k].j);
    w.WriteU8(changed ? occupied : 0);
  }
}

TEST_P(ManagerRecord, IsAMismatchThatChangesNothing) {
  PersManager& characters = mWorld.Characters();
  // A value the table below does not use, so a timer taken over before the refusal would show in
  // the comparison.
  characters.mBuyerTimer = 1.5f;
  const Bytes before = Saved(characters);
  Orvik::BinaryWriter writer;
  GetParam().write(writer, characters);
  const Bytes damaged = writer.Bytes();
  Orvik::BinaryReader reader(damaged.data(), damaged.size());
  characters.Load(reader);
  EXPECT_FALSE(reader.Ok());
  EXPECT_EQ(Saved(characters), before);
}

const ManagerDamage kManagerDamages[] = {
    {"TimerNegative", [](auto& w, auto& c) { WriteManager(w, -0.5f, 0, 0, c); }},
    {"TimerNaN", [](auto& w, auto& c) { WriteManager(w, kNaN, 0, 0, c); }},
    {"TimerInfinite", [](auto& w, auto& c) { WriteManager(w, std::numeric_limits<float>::infinity(), 0, 0, c); }},
    {"MoreOutThanBuyers", [](auto& w, auto& c) { WriteManager(w, 1.0f, 10, 0, c); }},
    {"OutNegative", [](auto& w, auto& c) { WriteManager(w, 1.0f, -1, 0, c); }},
    {"CounterFlagTwo", [](auto& w, auto& c) { WriteManager(w, 1.0f, 0, 2, c); }},
    {"PlaceFlagTwo", [](auto& w, auto& c) { WriteManager(w, 1.0f, 0, 0, c, 2, 2); }},
    {"PlaceMoved", [](auto& w, auto& c) { WriteManager(w, 1.0f, 0, 0, c, 2, 0, 1); }},
    {"FewerPlaces",
     [](auto& w, auto&) {
       // Written out by hand because WriteManager takes the number of places from the live queue;
       // here a complete record says there are none.
       w.WriteF32(1.0f);
       w.WriteI32(0);
       w.WriteU8(0);
       w.WriteI32(0);
     }},
};

INSTANTIATE_TEST_SUITE_P(Fields, ManagerRecord, testing::ValuesIn(kManagerDamages),
                         [](const testing::TestParamInfo<ManagerDamage>& info) { return std::string(info.param.name); });

// Level 5 as the game loads it, saved with one buyer served and leaving
// and one in the queue, and continued.
TEST(BuyerSave, ALevelContinuedHasTheSameQueueAndTheSameDispatchDue) {
  BuyerWorld world;
  // Used for both the first level and the continued one, so the two start from the same stock. It
  // returns nothing, as the fatal assertion inside requires.
  const auto open = [&world] {
    ASSERT_NE(world.Open(5), nullptr);
    world.Stock({kTomato, kTomato, kTomato, kTomato, kCarrot, kCarrot, kTomato, kTomato});
  };
  open();
  PersManager& characters = world.Characters();
  // Just under the period, so the first buyer is sent after about a tenth of a second.
  characters.mBuyerTimer = 4.9f;
  // Until a buyer carries its good out while others wait.
  ASSERT_TRUE(world.Until(
      [&] {
        int carrying = 0;
        int waiting = 0;
        for (const auto& [id, buyer] : characters.mBuyersPersList) {
          if (!buyer->mIsActive) continue;
          // A good in hand during "drope" is still being handed over at the counter; past that
          // animation the buyer is on its way out.
          carrying += buyer->mCarriedGood != 0 && buyer->CurrentAnimation() != "drope";
          // Places in the queue count from 0 up; a buyer heading for the counter or done there has
          // a negative index.
          waiting += buyer->mQueueIndex >= 0;
        }
        return carrying > 0 && waiting > 0;
      },
      120.0f));
  const float due = PersManager::kBuyerPeriod - characters.mBuyerTimer;
  Orvik::BinaryWriter writer;
  world.mLevel->mSaveLoadManager->SaveAll(writer);
  const Bytes saved = writer.Bytes();
  // Copied, as are the other expected values, because the level is opened anew before they are
  // compared.
  const std::vector<PersManager::BuyersQue> queue = characters.mBuyersQue;
  const int32_t out = characters.mBuyersOut;
  std::vector<int32_t> places;
  std::vector<uint8_t> carried;
  for (const auto& [id, buyer] : characters.mBuyersPersList) {
    // An inactive buyer's index means no place, so 99 stands in for it on both sides.
    places.push_back(buyer->mIsActive ? buyer->mQueueIndex : 99);
    carried.push_back(buyer->mCarriedGood);
  }

  open();
  PersManager& again = world.Characters();
  Orvik::BinaryReader reader(saved.data(), saved.size());
  ASSERT_TRUE(world.mLevel->mSaveLoadManager->LoadAll(reader));
  EXPECT_TRUE(reader.AtEnd());
  ASSERT_EQ(again.mBuyersQue.size(), queue.size());
  // Only the flags are compared: the cells come from the level itself, and a record that moves one
  // is refused.
  for (std::size_t k = 0; k < queue.size(); ++k) EXPECT_EQ(again.mBuyersQue[k].occupied, queue[k].occupied) << k;
  EXPECT_EQ(again.mBuyersOut, out);
  // Counts along with the loop, which relies on both openings of the level listing their buyers in
  // the same order.
  std::size_t k = 0;
  for (const auto& [id, buyer] : again.mBuyersPersList) {
    EXPECT_EQ(buyer->mIsActive ? buyer->mQueueIndex : 99, places[k]) << id;
    EXPECT_EQ(buyer->mCarriedGood, carried[k]) << id;
    ++k;
  }
  EXPECT_NEAR(PersManager::kBuyerPeriod - again.mBuyerTimer, due, 1e-5f);
  // The carrying one walks out; the level goes on.
  ASSERT_TRUE(world.Until([&] { return again.mBuyersOut < out; }, 60.0f));
}

}  // namespace
