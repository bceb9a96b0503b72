// Every farm object's record, and the level task's, damaged one field at a
// time: the load fails and the object saves again the very bytes it saved
// before, so nothing of the refused record was applied, its base part
// included. The records come from a level played away from how its file
// builds it, and each one undamaged is taken whole: the refusal is the
// damage's.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
#include "game/entity/EntityBuilding.h"
#include "game/entity/EntityGarden.h"
#include "game/entity/EntityManager.h"
#include "game/entity/EntityRope.h"
#include "game/entity/EntityShop.h"
#include "game/entity/EntityStorehouse.h"
#include "game/entity/EntityThiefBush.h"
#include "game/entity/EntityWaterwell.h"
#include "game/entity/Plant.h"
#include "game/game/Level.h"
#include "game/game/LevelCodes.h"
#include "game/game/LevelTaskInfo.h"
#include "game/records/TableCost.h"
#include "tests/support/LevelWorld.h"
#include "tests/game/entity/FixtureLevel.h"

namespace {

using Bytes = std::vector<uint8_t>;

enum class Kind { kEntryArrow, kExitArrow, kThiefBush, kRope, kPress, kGarden, kBed, kWell, kStorehouse, kShop, kTask };

constexpr int kRopeColumn = 14;
constexpr int kRopeTop = 2;
constexpr int kRopeCells = 4;

// The fixture level with a thief's bush, and a rope point over a run of
// four cells hanging from a plank.
LevelFile File() {
  LevelFile file = FixtureLevel::File();
  file.mThieves = {LevelFile::Thief{1, 0, 11, 18}};
  const int bottom = kRopeTop + kRopeCells - 1;
  for (int column = 10; column < kFieldColumns; ++column) {
    FixtureLevel::Put(file.mGround, column, kRopeTop, 2);
    FixtureLevel::Put(file.mGround, column, bottom, 2);
  }
  FixtureLevel::Put(file.mGround, kRopeColumn, kRopeTop, 66);
  for (int row = kRopeTop; row <= bottom; ++row) FixtureLevel::Put(file.mObjects, kRopeColumn, row, TE_ROPE);
  return file;
}


template <class T>
T& Get(Level& level, uint8_t kind) {
  return dynamic_cast<T&>(*level.mEntityManager->GetByKind(kind));
}

SaveLoadObject& Find(Level& level, Kind kind) {
  switch (kind) {
    case Kind::kEntryArrow: return Get<Entity>(level, TE_BUYERS_ENTRY);
    case Kind::kExitArrow: return Get<Entity>(level, TE_BUYERS_EXIT);
    case Kind::kThiefBush: return Get<EntityThiefBush>(level, TE_THIEF_BUSH);
    case Kind::kRope: return Get<EntityRope>(level, TE_ROPE);
    case Kind::kPress: return Get<EntityBuilding>(level, TE_JUICER);
    case Kind::kGarden: return Get<EntityGarden>(level, TE_GARDEN);
    case Kind::kBed: return Get<EntityGarden>(level, TE_GARDEN).Bed(0);
    case Kind::kWell: return Get<EntityWaterwell>(level, TE_WATERWELL);
    case Kind::kStorehouse: return Get<EntityStorehouse>(level, TE_STOREHOUSE);
    case Kind::kShop: return Get<EntityShop>(level, TE_SHOP);
    case Kind::kTask: return *level.mTaskInfo;
  }
  throw std::logic_error("no such kind");
}

// Every object away from how the level file builds it, in its base part
// and in its own. The base record takes orders for any kind.
void Play(Level& level) {
  for (uint8_t kind : {TE_BUYERS_ENTRY, TE_BUYERS_EXIT, TE_THIEF_BUSH, TE_ROPE}) {
    auto& object = Get<Entity>(level, kind);
    object.mOrders = {84, 85};
    object.mSelectable = 0;
    object.mWorkerInside = 1;
  }
  auto& rope = Get<EntityRope>(level, TE_ROPE);
  rope.SetHintArrow(kRopeColumn, kRopeTop);
  // The rope's rows count on one point for sale over the one run.
  EXPECT_EQ(rope.mPoints.size(), 1u);
  EXPECT_TRUE(rope.HasPointAt(kRopeColumn, kRopeTop));

  auto& press = Get<EntityBuilding>(level, TE_JUICER);
  press.mOrders = {89, 90};
  press.mWorkerInside = 1;
  press.mProgress = 42.5f;
  press.mDoor = 2.0f;
  press.mWorkTime = 3.5f;
  press.mBatchLeft = 1;

  auto& garden = Get<EntityGarden>(level, TE_GARDEN);
  garden.mOrders = {86};
  garden.mUpdateTimer = 0.2f;
  garden.mCurrentBed = 1;
  Plant& bed = garden.Bed(0);
  bed.SetType(Plant::kCarrot);
  bed.mSown = Plant::kCarrot;
  bed.mPortions = 2;
  bed.mWorkerInside = 1;

  auto& well = Get<EntityWaterwell>(level, TE_WATERWELL);
  well.mOrders = {EntityWaterwell::kWater1, EntityWaterwell::kWater3};
  well.mBusy = 1;
  well.mProgress = 5.0f;
  well.mReserved = 7;

  auto& house = Get<EntityStorehouse>(level, TE_STOREHOUSE);
  house.mUpgrade = 1;
  house.UpdateUsable();
  house.mCells.PutItem(84);
  house.mCells.AddItem(85);

  auto& shop = Get<EntityShop>(level, TE_SHOP);
  shop.mLeftShelfLevel = 1;
  shop.mSellerState = 3;
  shop.mPickedCount = 2;
  shop.mSellerSpeed = EntityShop::kSellerSpeeds[1];
  shop.mIStartFindCellToBuyers = 4;
  shop.mCells.PutItem(84);

  level.mTaskInfo->mMoney = 777;
  level.mTaskInfo->mTime = 12.5f;
}

Bytes Record(SaveLoadObject& object) {
  Orvik::BinaryWriter writer;
  object.Save(writer);
  return writer.Bytes();
}

// Where a damage goes: from the record's start, from its capacity byte
// (the base fields after the orders), from the end of the base record, or
// back from the record's end.
enum class At { kRecord, kCapacity, kOwn, kFromEnd };

struct Damage {
  std::string name;
  Kind kind;
  At at;
  std::size_t offset;
  Bytes bytes;  // none: the record ends there
};

void PrintTo(const Damage& damage, std::ostream* os) { *os << damage.name; }

Bytes F32(float value) {
  Orvik::BinaryWriter writer;
  writer.WriteF32(value);
  return writer.Bytes();
}

Bytes I32(int32_t value) {
  Orvik::BinaryWriter writer;
  writer.WriteI32(value);
  return writer.Bytes();
}

const Bytes kNaN = F32(std::numeric_limits<float>::quiet_NaN());
const Bytes kInfinity = F32(std::numeric_limits<float>::infinity());

std::size_t Position(const Bytes& record, const Damage& damage) {
  if (damage.at == At::kRecord) return damage.offset;
  if (damage.at == At::kFromEnd) return record.size() - damage.offset;
  Orvik::BinaryReader reader(record.data() + 2, 4);
  const auto orders = static_cast<std::size_t>(reader.ReadI32());
  return (damage.at == At::kCapacity ? 6 : 11) + orders + damage.offset;
}

struct Field {
  const char* name;
  At at;
  std::size_t offset;
  Bytes bytes;
};

// The base record's fields, for every kind that has one; "orders" is how
// many the played object holds.
std::vector<Field> BaseFields(int orders) {
  std::vector<Field> fields = {
      {"SelectableTwo", At::kRecord, 0, {2}},
      {"AnotherType", At::kRecord, 1, {200}},
      {"OrderCountNegative", At::kRecord, 2, I32(-1)},
      {"SixOrders", At::kRecord, 2, I32(6)},
      {"CapacityZero", At::kCapacity, 0, {0}},
      {"CapacitySix", At::kCapacity, 0, {6}},
      {"UpgradePastTheLastStep", At::kCapacity, 1, {0xFF, 0x7F}},
      {"AnotherDoorSide", At::kCapacity, 3, {7}},
      {"WorkerInsideTwo", At::kCapacity, 4, {2}},
  };
  if (orders >= 2) fields.push_back({"CapacityBelowTheOrders", At::kCapacity, 0, {1}});
  return fields;
}

// Each kind's own fields; a field no value is wrong for (a spare word) is
// left out.
std::vector<Field> RopeFields() {
  return {
      {"PointCountPastTheRecord", At::kOwn, 0, I32(3)},
      {"PointCountNegative", At::kOwn, 0, I32(-1)},
      {"PointArrowTwo", At::kOwn, 4, {2}},
      {"PointOffTheField", At::kOwn, 5, F32(1024.0f)},
      {"PointNotANumber", At::kOwn, 9, kNaN},
      {"DeviceCountPastTheRecord", At::kOwn, 13, I32(2)},
      {"DeviceCountNegative", At::kOwn, 13, I32(-1)},
      {"DeviceOnNoRun", At::kOwn, 17, I32(3)},
      {"DeviceBelowTheTopOfItsRun", At::kOwn, 21, I32(3)},
      {"DeviceKindFive", At::kOwn, 25, I32(5)},
      {"DeviceBuiltUnderAPointForSale", At::kOwn, 25, I32(1)}};
}

std::vector<Field> PressFields() {
  // A refusal here leaves the base part too: the played press has its
  // orders and its worker inside.
  return {
      {"FadeAboveOne", At::kOwn, 0, F32(2.0f)},
      {"FadeRateNotANumber", At::kOwn, 4, kNaN},
      {"ProgressPastAHundred", At::kOwn, 8, F32(101.0f)},
      {"ForSaleTwo", At::kOwn, 12, {2}},
      {"DoorPastOpen", At::kOwn, 13, F32(5.0f)},
      {"DoorRateInfinite", At::kOwn, 17, kInfinity},
      {"TickNotANumber", At::kOwn, 21, kNaN},
      {"UpArtPlayingTwo", At::kOwn, 25, {2}},
      {"FiringBelowNone", At::kOwn, 26, F32(-0.5f)},
      {"WorkTimeInfinite", At::kOwn, 30, kInfinity},
      {"BatchThree", At::kOwn, 34, I32(3)},
      {"BatchBelowNone", At::kOwn, 34, I32(-2)},
      {"UpArtTimeNotANumber", At::kOwn, 38, kNaN},
      {"ArtTimeInfinite", At::kOwn, 42, kInfinity},
      {"ArtLoopTwo", At::kOwn, 46, {2}}};
}

std::vector<Field> GardenFields() {
  // The beds' records follow at 16 and 66, 50 bytes each; a bed refused
  // leaves the garden's own fields and the other bed too.
  return {
      {"AnOrderNotASeed", At::kRecord, 6, {89}},
      {"TimerNotANumber", At::kOwn, 0, kNaN},
      {"ForSaleTwo", At::kOwn, 4, {2}},
      {"SaleProgressTwo", At::kOwn, 5, F32(2.0f)},
      {"ConstructingTwo", At::kOwn, 9, {2}},
      {"NoGardenerTwo", At::kOwn, 10, {2}},
      {"CurrentBedThree", At::kOwn, 11, I32(3)},
      {"ArtLoopTwo", At::kOwn, 15, {2}},
      {"FirstBedKindNoCrop", At::kOwn, 17, {83}},
      {"FirstBedPortionsFour", At::kOwn, 28, {4}},
      {"SecondBedStateNine", At::kOwn, 115, {9}}};
}

std::vector<Field> BedFields() {
  return {
      {"SownNoCrop", At::kOwn, 0, {89}},
      {"PortionsFour", At::kOwn, 1, {4}},
      {"ProgressPastTheSequence", At::kOwn, 2, F32(50.0f)},
      {"SecondProgressNotANumber", At::kOwn, 14, kNaN},
      {"DelayNegative", At::kOwn, 26, F32(-1.0f)},
      {"SwayPastAFullTurn", At::kOwn, 30, F32(7.0f)},
      {"ShakeTwo", At::kOwn, 34, F32(2.0f)},
      {"CarrotStateOne", At::kOwn, 38, {1}}};
}

std::vector<Field> WellFields() {
  return {
      {"AnOrderNotWater", At::kRecord, 6, {84}},
      {"BusyTwo", At::kOwn, 0, {2}},
      {"BucketThree", At::kOwn, 1, {3}},
      {"WindingPastWound", At::kOwn, 2, F32(18.0f)},
      {"WindingNotANumber", At::kOwn, 2, kNaN}};
}

std::vector<Field> StorehouseFields() {
  // The first cell at 12: good, reservation, progress, flag, place, rate,
  // 20 bytes a cell; the played house has its first two rows open.
  return {
      {"ColumnsFour", At::kRecord, 0, I32(4)},
      {"RowsThree", At::kRecord, 4, I32(3)},
      {"CountThirteen", At::kRecord, 8, I32(13)},
      {"CountNegative", At::kRecord, 8, I32(-1)},
      {"GoodWithoutAPicture", At::kRecord, 12, {200}},
      {"ProgressPastTheAnimation", At::kRecord, 15, F32(1.0f)},
      {"UsableTwo", At::kRecord, 19, {2}},
      {"PlaceNotANumber", At::kRecord, 20, kNaN},
      {"RateTwo", At::kRecord, 28, F32(2.0f)},
      {"OpenCellsNotWholeRows", At::kRecord, 79, {0}}};
}

std::vector<Field> ShopFields() {
  // The cells at 23, the seller's name at 275, its place at 325.
  return {
      {"LeftShelfThree", At::kRecord, 0, {3, 0}},
      {"RightShelfThree", At::kRecord, 2, {3, 0}},
      {"SellerStateFifteen", At::kRecord, 4, I32(15)},
      {"SellerStateNegative", At::kRecord, 4, I32(-1)},
      {"PickedThirteen", At::kRecord, 8, I32(13)},
      {"ServedBuyerWithoutASale", At::kRecord, 12, {5}},
      {"BusyTwo", At::kRecord, 13, {2}},
      {"SaleGoodWithoutAPicture", At::kRecord, 14, {200}},
      {"SpeedOfNoStall", At::kRecord, 15, F32(1.5f)},
      {"SearchStartTwelve", At::kRecord, 19, I32(12)},
      {"CellColumnsThree", At::kRecord, 23, I32(3)},
      {"CellCountThirteen", At::kRecord, 31, I32(13)},
      {"CellRateTwo", At::kRecord, 51, F32(2.0f)},
      {"SellerNameWithoutEnd", At::kRecord, 275, Bytes(50, 'x')},
      {"SellerNameUnknown", At::kRecord, 275, {'z', 'z', 0}},
      {"SellerPlaceNotANumber", At::kRecord, 325, kNaN},
      {"SellerTimeNegative", At::kRecord, 333, F32(-1.0f)},
      {"ServedCharacterWithoutASale", At::kRecord, 337, I32(3)}};
}

std::vector<Field> TaskFields() {
  return {
      {"MoneyNegative", At::kRecord, 0, I32(-1)},
      {"TimeNotANumber", At::kRecord, 6, kNaN},
      {"TimeNegative", At::kRecord, 6, F32(-1.0f)}};
}

std::vector<Damage> Damages() {
  struct KindRow {
    const char* name;
    Kind kind;
    int orders;  // -1: no base record
    std::vector<Field> (*own)();
  };
  const auto none = []() { return std::vector<Field>(); };
  const KindRow kinds[] = {
      {"EntryArrow", Kind::kEntryArrow, 2, none},
      {"ExitArrow", Kind::kExitArrow, 2, none},
      {"ThiefBush", Kind::kThiefBush, 2, none},
      {"Rope", Kind::kRope, 2, RopeFields},
      {"Press", Kind::kPress, 2, PressFields},
      {"Garden", Kind::kGarden, 1, GardenFields},
      {"Bed", Kind::kBed, 0, BedFields},
      {"Well", Kind::kWell, 2, WellFields},
      {"Storehouse", Kind::kStorehouse, -1, StorehouseFields},
      {"Shop", Kind::kShop, -1, ShopFields},
      {"Task", Kind::kTask, -1, TaskFields},
  };
  std::vector<Damage> damages;
  for (const KindRow& row : kinds) {
    std::vector<Field> fields = row.orders >= 0 ? BaseFields(row.orders) : std::vector<Field>();
    for (Field& field : row.own()) fields.push_back(std::move(field));
    fields.push_back({"CutShort", At::kFromEnd, 1, {}});
    for (const Field& field : fields)
      damages.push_back({std::string(row.name) + "_" + field.name, row.kind, field.at, field.offset, field.bytes});
  }
  return damages;
}

class DamagedRecord : public testing::TestWithParam<Damage> {
 protected:
  // The level begun as a continued one is before its save is read.
  Level& Build() { return mWorld.Build(File(), 1, {.objects = false, .characters = false}); }

  TestSupport::LevelWorld mWorld;
};

TEST_P(DamagedRecord, FailsTheLoadAndTheObjectSavesAsBefore) {
  const Damage& damage = GetParam();
  Bytes played;
  {
    Level& level = Build();
    Play(level);
    played = Record(Find(level, damage.kind));
  }
  SaveLoadObject& object = Find(Build(), damage.kind);
  const Bytes before = Record(object);
  ASSERT_NE(played, before);

  Bytes damaged = played;
  const std::size_t at = Position(played, damage);
  ASSERT_LE(at + damage.bytes.size(), played.size());
  if (damage.bytes.empty()) damaged.resize(at);
  std::copy(damage.bytes.begin(), damage.bytes.end(), damaged.begin() + static_cast<std::ptrdiff_t>(at));
  Orvik::BinaryReader reader(damaged.data(), damaged.size());
  object.Load(reader);
  EXPECT_TRUE(reader.Failed());
  EXPECT_EQ(Record(object), before);

  Orvik::BinaryReader whole(played.data(), played.size());
  object.Load(whole);
  EXPECT_TRUE(whole.Ok() && whole.AtEnd()) << "the played record undamaged";
  EXPECT_EQ(Record(object), played);
  EXPECT_EQ(mWorld.Reports().Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Records, DamagedRecord, testing::ValuesIn(Damages()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
