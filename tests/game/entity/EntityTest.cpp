// The farm objects' base: its saved record and what a damaged one does, and
// the entity manager's ids, lookups and draw passes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityManager.h"
#include "game/records/SaveLoadManager.h"
#include "game/records/TypeEntity.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/ScopedCurrentDir.h"

namespace {

using Journal = std::vector<std::string>;

// Saves, damages and reloads entity records byte by byte, then follows the entity manager through
// ids, lookups, updates and draw passes. Thing is the smallest concrete entity: it takes a type
// code and, when given a journal, writes down each Update and Draw. Record tests compare the bytes
// that Save produces, so one comparison covers all saved fields. A SaveLoadManager is declared
// before the entities in each test, because entities enter themselves in it when constructed and
// LoadAll finds them there.
class Thing : public Entity {
 public:
  explicit Thing(uint8_t type, Journal* journal = nullptr) : mJournal(journal) { SetType(type); }
  bool Update(Real) override {
    if (mJournal) mJournal->push_back("update " + std::to_string(mTypeCode));
    return false;
  }
  void Draw() override {
    if (mJournal) mJournal->push_back(std::to_string(mTypeCode) + " pass " + std::to_string(mDrawPass));
  }
  void ChangeGui() override {}
  void OnPanelButton() override {}
  // Borrowed, and null in the record tests, where nothing is journaled. A journal has to outlive
  // the entities that write to it.
  Journal* mJournal;
};

// Serves as a snapshot: equal bytes before and after mean no saved field changed. mCost is not in
// the record, so a change there would go unnoticed.
std::vector<uint8_t> Record(Entity& entity) {
  Orvik::BinaryWriter writer;
  entity.Save(writer);
  return writer.Bytes();
}

TEST(EntityRecord, ThreeOrdersMakeFourteenBytesInFieldOrder) {
  SaveLoadManager registry;
  Thing thing(26);
  thing.mOrders = {89, 90, 91};
  thing.mCapacity = 3;
  thing.mUpgrade = 2;
  thing.mDoorSide = 1;
  thing.mWorkerInside = 1;
  // Selectable flag, type, a four-byte little-endian order count, one byte for each order,
  // capacity, upgrade, one more byte, door side, worker flag. That makes 11 bytes plus the orders,
  // so 14 for three.
  EXPECT_EQ(Record(thing), (std::vector<uint8_t>{1, 26, 3, 0, 0, 0, 89, 90, 91, 3, 2, 0, 1, 1}));
  EXPECT_EQ(registry.GetCount(), 1u);
}

TEST(EntityRecord, ReadsBackWhatItWrote) {
  SaveLoadManager registry;
  Thing saved(26);
  saved.mOrders = {89, 92};
  saved.mSelectable = 0;
  saved.mCost.mBoughtStep = 2;
  saved.mCost.mLastStep = 2;
  saved.mUpgrade = 1;
  saved.mDoorSide = 0;
  const std::vector<uint8_t> bytes = Record(saved);
  Thing loaded(26);
  // The bought and last steps are not saved, yet they bound the level a record may carry, so the
  // reader needs them set beforehand.
  loaded.mCost = saved.mCost;
  loaded.mDoorSide = saved.mDoorSide;  // as the level file rebuilds it
  // A leftover order that has to be replaced by 89 and 92; if Load appended, the bytes would
  // differ.
  loaded.mOrders = {100};
  Orvik::BinaryReader reader(bytes.data(), bytes.size());
  loaded.Load(reader);
  ASSERT_TRUE(reader.Ok());
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(Record(loaded), bytes);
}

struct DamageCase {
  std::string name;
  std::vector<uint8_t> record;
};

class EntityRecordDamage : public testing::TestWithParam<DamageCase> {};

// Has googletest print the case name instead of a dump of the struct's contents. It must stay in
// the namespace of DamageCase to be found.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

// Each record is followed by its length as a 32-bit integer. The length is taken from the bytes
// given, so a cut record carries its shortened length: CutInTheOrders is followed by 7.
std::vector<uint8_t> Stream(const std::vector<std::vector<uint8_t>>& records) {
  Orvik::BinaryWriter writer;
  for (const auto& record : records) {
    for (uint8_t byte : record) writer.WriteU8(byte);
    writer.WriteI32(static_cast<int32_t>(record.size()));
  }
  return writer.Bytes();
}

// The second of two saved objects, as the level file rebuilt it: a building
// of kind 26 at level 1 (bought up to 1 of 2 steps), door side 0. A record
// that cannot belong to it is a mismatch at that object: the first object
// is loaded, the second keeps what the level file built, and no report is
// raised.
TEST_P(EntityRecordDamage, IsAMismatchAtItsObjectAndChangesNothing) {
  TestSupport::AssertionRecorder reports;
  SaveLoadManager registry;
  Thing first(5);
  Thing thing(26);
  thing.mCost.mLastStep = 2;
  thing.mCost.mBoughtStep = 1;
  thing.mUpgrade = 1;
  thing.mDoorSide = 0;
  const std::vector<uint8_t> before = Record(thing);
  // A valid record for type 5: not selectable, one order 84, capacity 3, level 0, and 255 for a
  // door side that was not set.
  const std::vector<uint8_t> firstRecord = {0, 5, 1, 0, 0, 0, 84, 3, 0, 0, 255, 0};
  const std::vector<uint8_t> stream = Stream({firstRecord, GetParam().record});
  Orvik::BinaryReader reader(stream.data(), stream.size());
  EXPECT_FALSE(registry.LoadAll(reader));
  EXPECT_EQ(Record(first), firstRecord);
  EXPECT_EQ(Record(thing), before);
  EXPECT_EQ(reports.Count(), 0u);
}

// Apart from the two cut records, each row has the full length for its count or a count that
// cannot be right: 0xFFFFFFFF reads as -1 and 0x7FFFFFFF as 2147483647. Capacity 5 is the largest
// accepted, so SixOrders breaks the limit by its count alone. UpgradeNeverBought asks for level 2,
// which is within the last step but above the bought and placed level 1.
INSTANTIATE_TEST_SUITE_P(
    Entity, EntityRecordDamage,
    testing::ValuesIn(std::vector<DamageCase>{
        {"NegativeCount", {1, 26, 0xFF, 0xFF, 0xFF, 0xFF, 5, 1, 0, 0, 0}},
        {"SixOrders", {1, 26, 6, 0, 0, 0, 89, 89, 89, 89, 89, 89, 5, 1, 0, 0, 0}},
        {"HugeCount", {1, 26, 0xFF, 0xFF, 0xFF, 0x7F, 5, 1, 0, 0, 0}},
        {"MoreOrdersThanCapacity", {1, 26, 2, 0, 0, 0, 89, 89, 1, 1, 0, 0, 0}},
        {"CapacityZero", {1, 26, 0, 0, 0, 0, 0, 1, 0, 0, 0}},
        {"CapacitySix", {1, 26, 0, 0, 0, 0, 6, 1, 0, 0, 0}},
        {"UpgradeOverTheLastStep", {1, 26, 0, 0, 0, 0, 5, 3, 0, 0, 0}},
        {"UpgradeNeverBought", {1, 26, 0, 0, 0, 0, 5, 2, 0, 0, 0}},
        {"AnotherType", {1, 30, 0, 0, 0, 0, 5, 1, 0, 0, 0}},
        {"AnotherDoorSide", {1, 26, 0, 0, 0, 0, 5, 1, 0, 1, 0}},
        {"NoDoorSide", {1, 26, 0, 0, 0, 0, 5, 1, 0, 255, 0}},
        {"SelectableTwo", {2, 26, 0, 0, 0, 0, 5, 1, 0, 0, 0}},
        {"WorkerInsideTwo", {1, 26, 0, 0, 0, 0, 5, 1, 0, 0, 2}},
        {"CutInTheOrders", {1, 26, 2, 0, 0, 0, 89}},
        {"CutAtTheEnd", {1, 26, 0, 0, 0, 0, 5, 1, 0, 0}},
    }),
    [](const auto& info) { return info.param.name; });

// A level file may place a building above the step bought in the map shop:
// its saved level reads back, one step more does not.
TEST(EntityRecord, ReadsTheLevelTheFilePlacedAboveTheBoughtStep) {
  SaveLoadManager registry;
  Thing thing(26);
  thing.mCost.mLastStep = 2;
  thing.mCost.mBoughtStep = 0;
  thing.mUpgrade = 2;
  const std::vector<uint8_t> record = {1, 26, 0, 0, 0, 0, 5, 2, 0, 255, 1};
  Orvik::BinaryReader reader(record.data(), record.size());
  thing.Load(reader);
  EXPECT_TRUE(reader.Ok());
  EXPECT_EQ(thing.mWorkerInside, 1);
  EXPECT_EQ(Record(thing), record);
}

TEST(EntityManager, IdsFollowInsertionAndLookupsFindTheFirst) {
  SaveLoadManager registry;
  EntityManager manager;
  auto* first = new Thing(TE_STOREHOUSE);
  auto* garden = new Thing(TE_GARDEN);
  auto* second = new Thing(TE_STOREHOUSE);
  manager.Add(TE_STOREHOUSE, first);
  manager.Add(TE_GARDEN, garden);
  manager.Add(TE_STOREHOUSE, second);
  EXPECT_EQ(first->mId, 0);
  EXPECT_EQ(garden->mId, 1);
  EXPECT_EQ(second->mId, 2);
  EXPECT_EQ(manager.GetByKind(TE_STOREHOUSE), first);
  EXPECT_EQ(manager.GetByKind(TE_SHOP), nullptr);
  EXPECT_EQ(manager.GetById(2), second);
  EXPECT_EQ(manager.GetById(3), nullptr);
}

TEST(EntityManager, GardensDrawTwiceTheStorehouseLastAndAFalseUpdateStopsNobody) {
  SaveLoadManager registry;
  Journal journal;
  EntityManager manager;
  manager.Add(TE_STOREHOUSE, new Thing(TE_STOREHOUSE, &journal));
  manager.Add(TE_MILL, new Thing(TE_MILL, &journal));
  manager.Add(TE_GARDEN, new Thing(TE_GARDEN, &journal));
  // Every Thing returns false from Update, yet all three are journaled and the manager still
  // returns true.
  EXPECT_TRUE(manager.Update(0.1f));
  for (uint16_t pass = 0; pass < 3; ++pass) {
    manager.mDrawPass = pass;
    manager.Draw();
  }
  // The number after "pass" is the object's own mDrawPass, not the manager's. The manager's pass
  // only rises in the loop, yet "10 pass 0" comes after the pass 1 entries.
  EXPECT_EQ(journal, (Journal{"update 5", "update 10", "update 26", "5 pass 0", "5 pass 1", "26 pass 1", "10 pass 0"}));
}

}  // namespace
