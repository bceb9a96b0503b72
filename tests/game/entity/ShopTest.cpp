// The shop: its shelf halves opened by level, the stall and shelf upgrades,
// thieves, the zones of the mouse, the buyers' wishes and promised units,
// and its record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/render/SkeletonManager.h"
#include "engine/log/ReportAssertion.h"
#include "game/entity/EntityManager.h"
#include "game/entity/EntityShop.h"
#include "game/game/LevelTaskInfo.h"
#include "game/pers/Pers.h"
#include "game/pers/CorrectionDataTable.h"
#include "game/pers/PersAnimatedManager.h"
#include "game/pers/PersAnimationManager.h"
#include "game/pers/PersManager.h"
#include "game/pers/PersRunBuyer.h"
#include "game/game/Level.h"
#include "game/records/Achievement.h"
#include "game/records/AchievementSystem.h"
#include "game/profile/Profile.h"
#include "game/records/SaveLoadManager.h"
#include "game/records/TableCost.h"
#include "game/records/TypeEntity.h"
#include "tests/engine/drawables/DrawableWorld.h"
#include "tests/game/entity/FixtureLevel.h"
#include "tests/support/LevelWorld.h"

namespace {

// Goods the tests put on the shelves. When sold, the first two count for the achievements and the
// rival, the juice for neither.
constexpr uint8_t kCarrot = 84;
constexpr uint8_t kTomato = 85;
constexpr uint8_t kJuice = 89;

// These tests make bare EntityShop objects without a level. The members set up the drawing world,
// the costs, the save registry and the animation sets first, and as fixture members they outlive
// the shop declared inside a test.
class Shop : public testing::Test {
 protected:
  Shop() { mWorld.mFiles.AddSearchPath(std::filesystem::path(MEDIA_DIR).string()); }

  // Both halves bought and open to the given rows.
  static void Open(EntityShop& shop, uint16_t left = 2, uint16_t right = 2) {
    shop.mRightCost.mBought = 1;
    shop.mLeftShelfLevel = left;
    shop.mRightShelfLevel = right;
    // The usable flags of the cells are worked out from the levels and the bought flag, so
    // changing those fields has no effect on the shelf until this call.
    shop.UpdateShelfUsable();
  }
  static std::vector<uint8_t> Record(EntityShop& shop) {
    Orvik::BinaryWriter writer;
    shop.Save(writer);
    return writer.Bytes();
  }
  // Lists the cells promised to this buyer id in rising order, so the expected lists have to be
  // written in that order too.
  static std::vector<int> ReservedFor(const EntityShop& shop, uint16_t id) {
    std::vector<int> cells;
    for (std::size_t i = 0; i < shop.mCells.mCells.size(); ++i)
      if (shop.mCells.mCells[i].mReservedBy == id) cells.push_back(static_cast<int>(i));
    return cells;
  }

  TestSupport::DrawableWorld mWorld;
  TableCost mCosts;
  SaveLoadManager mRegistry;
  Orvik::SkeletonManager mSkeletons;
  PersAnimationManager mSets;
};

// ---- shelves ----

TEST_F(Shop, HalvesOpenARowPerLevelAndTheRightOnlyOnceBought) {
  EntityShop shop;
  shop.Start();
  // A row is four cells, and level 0 already opens the first one: level 1 opens cells 0 to 7 and
  // level 2 all twelve. While the right half is not bought, its cells stay shut whatever
  // mRightShelfLevel says.
  for (uint16_t level = 0; level <= 2; ++level) {
    shop.mLeftShelfLevel = level;
    shop.mRightShelfLevel = level;
    shop.mRightCost.mBought = 0;
    shop.UpdateShelfUsable();
    for (std::size_t i = 0; i < 12; ++i) {
      const bool open = i < 4u * (level + 1u) && (EntityShop::IsLeftCell(i));
      EXPECT_EQ(shop.mCells.mCells[i].mUsable, open ? 1 : 0) << "level " << level << " cell " << i;
    }
    shop.mRightCost.mBought = 1;
    shop.UpdateShelfUsable();
    for (std::size_t i = 0; i < 12; ++i)
      EXPECT_EQ(shop.mCells.mCells[i].mUsable, i < 4u * (level + 1u) ? 1 : 0) << "bought, level " << level;
  }
}

TEST_F(Shop, UpgradesPayTheNextStepAndTheStallSpeedsTheSeller) {
  LevelTaskInfo task;
  task.mMoney = 20000;
  EntityShop shop;
  shop.Start();
  shop.mCost.mBoughtStep = 4;
  // 1 in mClicked is the stall, 2 the left half and 3 the right half. The one SHOP_UPGRADE button
  // acts on the chosen part, and GetUpgradePrice takes the same numbers.
  shop.mClicked = 1;
  const float speeds[] = {1.4f, 1.6f, 1.8f, 2.0f};
  const uint16_t prices[] = {500, 1000, 2000, 4000};
  int32_t paid = 0;
  // Each pass checks the price before paying it, then the level and speed after. The four steps
  // cost 7500 together, which leaves 12500 of the 20000; a fifth press is refused and costs
  // nothing.
  for (int level = 0; level < 4; ++level) {
    EXPECT_EQ(shop.GetUpgradePrice(1), prices[level]);
    ASSERT_TRUE(shop.OnPanelElement("SHOP_UPGRADE"));
    paid += prices[level];
    EXPECT_EQ(shop.mUpgrade, level + 1);
    EXPECT_FLOAT_EQ(shop.mSellerSpeed, speeds[level]);
  }
  EXPECT_FALSE(shop.OnPanelElement("SHOP_UPGRADE")) << "the last step";
  EXPECT_EQ(task.mMoney, 20000 - paid);

  // The left half: bought to step 1 in the map shop, so one row more.
  shop.mLeftCost.mBoughtStep = 1;
  shop.mClicked = 2;
  EXPECT_EQ(shop.GetUpgradePrice(2), 350);
  EXPECT_TRUE(shop.OnPanelElement("SHOP_UPGRADE"));
  EXPECT_EQ(shop.mLeftShelfLevel, 1);
  // Cell 4 is the first cell of the second row. The upgrade opens it without the test calling
  // UpdateShelfUsable.
  EXPECT_EQ(shop.mCells.mCells[4].mUsable, 1);
  EXPECT_FALSE(shop.OnPanelElement("SHOP_UPGRADE")) << "step 2 is not bought";
  // The right half is not there to upgrade.
  shop.mClicked = 3;
  EXPECT_FALSE(shop.OnPanelElement("SHOP_UPGRADE"));
  EXPECT_EQ(task.mMoney, 20000 - paid - 350);
  // Past the last step the level stays.
  shop.mLeftShelfLevel = 2;
  EXPECT_FALSE(shop.UpgradeLeftShelves());
  EXPECT_EQ(shop.mLeftShelfLevel, 2);
}

TEST_F(Shop, ZonesTargetsAndThieves) {
  EntityShop shop;
  shop.mPos = Orvik::Vector2(400.0f, 300.0f);
  shop.mCol = 6;
  shop.mRow = 10;
  shop.Start();
  // The zones use the numbers of mClicked: 1 the stall, 2 the left box, 3 the right box. The right
  // box answers the mouse only after it is bought, so the same point misses first and hits once
  // Open has run.
  EXPECT_TRUE(shop.HitTest(Orvik::Vector2(302.0f, 180.0f)));
  EXPECT_EQ(shop.mHover, 2);
  shop.ResetHover();
  EXPECT_FALSE(shop.HitTest(Orvik::Vector2(530.0f, 250.0f))) << "the right box is not bought";
  Open(shop);
  EXPECT_TRUE(shop.HitTest(Orvik::Vector2(530.0f, 250.0f)));
  EXPECT_EQ(shop.mHover, 3);
  EXPECT_TRUE(shop.HitTest(Orvik::Vector2(450.0f, 130.0f)));
  EXPECT_EQ(shop.mHover, 1);

  // Without ground beside the stall a thief stands next to it.
  for (auto [mode, column] : {std::pair<uint8_t, int32_t>{0, 7}, {51, 5}, {52, 8}, {7, 6}}) {
    TargetCell target;
    EXPECT_TRUE(shop.GetTargetCell(&target, mode));
    EXPECT_EQ(target.i, column) << "mode " << int(mode);
    EXPECT_EQ(target.entity, &shop);
  }

  ASSERT_TRUE(shop.mCells.PutItem(kCarrot));  // cell 0, left
  // The first argument is the half, 1 for left and 2 for right. With a single carrot in cell 0,
  // just the right half has nothing to take.
  EXPECT_FALSE(shop.NothingToSteal(1, 0, 0));
  EXPECT_TRUE(shop.NothingToSteal(2, 0, 0));
  // While the seller is busy the answer is false even for an empty half, so a false result does
  // not prove that a unit is there.
  shop.mBusy = 1;
  EXPECT_FALSE(shop.NothingToSteal(2, 0, 0)) << "not while the seller serves";
  shop.mBusy = 0;
  shop.mCells.mCells[2].mGood = kTomato;
  // A negative rate marks a unit that is leaving the shelf. It no longer counts as something to
  // steal, and Steal returns true here yet leaves the tomato in its cell, so the return value does
  // not say that a unit was taken.
  shop.mCells.mCells[2].mRate = -1.0f;
  EXPECT_TRUE(shop.NothingToSteal(2, 0, 0)) << "a unit on its way out";
  EXPECT_TRUE(shop.Steal(2, 0, 0));
  EXPECT_EQ(shop.mCells.mCells[2].mGood, kTomato);
  // Stealing a promised unit has to clear the promise with the good, or the empty cell would stay
  // tied to buyer 3.
  shop.mCells.mCells[0].mReservedBy = 3;
  EXPECT_TRUE(shop.Steal(1, 0, 0));
  EXPECT_EQ(shop.mCells.mCells[0].mGood, 0);
  EXPECT_EQ(shop.mCells.mCells[0].mReservedBy, 0);
}

// ---- wishes and promised units ----

struct WishCase {
  const char* name;
  std::vector<uint8_t> goods;  // cells 0, 1, ...
  uint32_t start;
  int32_t wanted;
  int wish;
  std::vector<int> cells;
  uint16_t count;
  bool result;
  uint32_t nextStart;
  std::function<void(EntityShop&)> change;
};

class ShopWish : public Shop, public testing::WithParamInterface<WishCase> {};

TEST_P(ShopWish, ANewBuyerWishesForTheFirstFreeGoodFromTheStart) {
  const WishCase& c = GetParam();
  EntityShop shop;
  shop.Start();
  // Both halves are open at level 0, so cells 0 to 3 are usable and cell 4 is the first locked
  // one.
  Open(shop, 0, 0);
  for (std::size_t i = 0; i < c.goods.size(); ++i) shop.mCells.mCells[i].mGood = c.goods[i];
  if (c.change) c.change(shop);
  shop.mIStartFindCellToBuyers = c.start;
  PersRunBuyer buyer(140);
  buyer.mWishCount = c.wanted;
  // The last argument marks a buyer that has no wish yet: the search first settles on a good, then
  // promises units of it to id 7.
  EXPECT_EQ(shop.UpdateDreamBuyers(&buyer, 7, true), c.result);
  EXPECT_EQ(buyer.GetFrameIndexDream(), c.wish);
  EXPECT_EQ(ReservedFor(shop, 7), c.cells);
  EXPECT_EQ(buyer.GetObjBuyCount(), c.count);
  EXPECT_EQ(shop.mIStartFindCellToBuyers, c.nextStart);
}

// From a start in range, the next start is one past the last promised cell if the full number was
// found: starting at 1 with two tomatoes in cells 1 and 2 gives 3. Otherwise it is one past the
// old start: the empty shelf goes from 5 to 6. A partly met wish still returns true, as with two
// tomatoes for three wanted. A start of 12 lies past the last cell, finds nothing and stays as it
// is.
const WishCase kWishCases[] = {
    {"Carrot", {kCarrot, kTomato, kTomato}, 0, 1, kCarrot, {0}, 1, true, 1, {}},
    {"TomatoFromStartOneForTwo", {kCarrot, kTomato, kTomato}, 1, 2, kTomato, {1, 2}, 2, true, 3, {}},
    {"ThreeWantedOfTwoPresent", {kTomato, 0, kTomato}, 0, 3, kTomato, {0, 2}, 2, true, 1, {}},
    {"WrapsAroundToTheFirstCell", {kCarrot}, 3, 1, kCarrot, {0}, 1, true, 1, {}},
    {"LeavingUnitIsNeverWished", {kCarrot, kTomato}, 0, 1, kTomato, {1}, 1, true, 2,
     [](EntityShop& s) { s.mCells.mCells[0].mRate = -1.0f; }},
    {"LockedUnitIsNeverWished", {}, 0, 1, -1, {}, 0, false, 1,
     [](EntityShop& s) { s.mCells.mCells[4].mGood = kCarrot; }},
    {"PromisedUnitIsNeverWished", {kCarrot, kTomato}, 0, 1, kTomato, {1}, 1, true, 2,
     [](EntityShop& s) { s.mCells.mCells[0].mReservedBy = 2; }},
    {"EmptyShelf", {}, 5, 1, -1, {}, 0, false, 6, {}},
    {"StartOutOfRange", {kCarrot}, 12, 1, -1, {}, 0, false, 12, {}},
};

INSTANTIATE_TEST_SUITE_P(Reservations, ShopWish, testing::ValuesIn(kWishCases),
                         [](const testing::TestParamInfo<WishCase>& info) { return std::string(info.param.name); });

TEST_F(Shop, SoldOutIgnoresLeavingLockedAndPromisedUnits) {
  EntityShop shop;
  shop.Start();
  Open(shop, 0, 0);
  EXPECT_TRUE(shop.IsSoldOut());
  // Three kinds of units that a new buyer could not have: one in a locked row, one leaving and one
  // promised to somebody else. The shop counts as sold out until the free tomato goes into cell 2.
  shop.mCells.mCells[4].mGood = kCarrot;  // locked row
  shop.mCells.mCells[0].mGood = kCarrot;
  shop.mCells.mCells[0].mRate = -1.0f;
  shop.mCells.mCells[1].mGood = kTomato;
  shop.mCells.mCells[1].mReservedBy = 1;
  EXPECT_TRUE(shop.IsSoldOut());
  shop.mCells.mCells[2].mGood = kTomato;
  EXPECT_FALSE(shop.IsSoldOut());
}

TEST_F(Shop, TopUpsCountTheSellersUnitsAndReserveWithoutLookingAtReadiness) {
  EntityShop shop;
  shop.Start();
  Open(shop, 0, 0);
  for (int i = 0; i < 4; ++i) shop.mCells.mCells[i].mGood = kTomato;
  shop.mCells.mCells[0].mReservedBy = 4;
  PersRunBuyer buyer(141);
  buyer.SetFrameIndexDream(kTomato);
  buyer.mWishCount = 3;
  // The seller holds one already for this buyer.
  shop.mServedBuyerId = 4;
  shop.mSaleGood = kTomato;
  shop.mPickedCount = 1;
  // A new wish passes over a leaving unit, but a top-up takes it: the cell's rate is not looked at
  // here.
  shop.mCells.mCells[1].mRate = -1.0f;  // leaving, still promised anew
  EXPECT_TRUE(shop.UpdateDreamBuyers(&buyer, 4, false));
  EXPECT_EQ(ReservedFor(shop, 4), (std::vector<int>{0, 1}));
  EXPECT_EQ(buyer.GetObjBuyCount(), 3);
  buyer.mWishCount = 9;
  // Four cells and the one in hand make 5 of the 9 wanted. Unlike a first wish, a top-up that
  // falls short returns false, yet the promises it made stay in place.
  EXPECT_FALSE(shop.UpdateDreamBuyers(&buyer, 4, false)) << "the shelf cannot supply the rest";
  EXPECT_EQ(ReservedFor(shop, 4), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(buyer.GetObjBuyCount(), 5);
}

// ChooseSide gives 0 when no ready unit is promised to the buyer, 1 for left and 2 for right. One
// unit on each half is a tie and gives 1; the second right unit, in cell 7, turns it to 2. Picking
// a half takes its units out of the count at once, so the next call moves on to the other half or
// to 0.
TEST_F(Shop, SidesCountReadyPromisedUnitsAndTiesGoLeft) {
  EntityShop shop;
  shop.Start();
  Open(shop);
  EXPECT_EQ(shop.ChooseSide(3), 0);
  for (int i : {0, 2}) {
    shop.mCells.mCells[i].mGood = kTomato;
    shop.mCells.mCells[i].mReservedBy = 3;
  }
  EXPECT_EQ(shop.ChooseSide(3), 1);
  shop.mCells.mCells[7].mGood = kTomato;
  shop.mCells.mCells[7].mReservedBy = 3;
  EXPECT_EQ(shop.CountReservedRight(3), 2u);
  EXPECT_EQ(shop.ChooseSide(3), 2);
  EXPECT_EQ(shop.PickReservedRight(3), 2u);
  EXPECT_EQ(shop.CountReservedRight(3), 0u) << "on their way out";
  EXPECT_EQ(shop.ChooseSide(3), 1);
  EXPECT_EQ(shop.PickReservedLeft(3), 1u);
  EXPECT_EQ(shop.ChooseSide(3), 0);
  // Picked units stay in their cells while they leave. Good and promise are cleared by Update, and
  // 0.8 seconds is enough for that.
  for (int i = 0; i < 4; ++i) shop.Update(0.2f);
  EXPECT_EQ(shop.mCells.mCells[7].mGood, 0);
  EXPECT_EQ(shop.mCells.mCells[7].mReservedBy, 0);
}

// In the fixture level: buyers re-reserve around a unit the counter took,
// and a stolen promised unit is replaced where one is free.
TEST(ShopBuyers, TheCounterFallbackAndATheftMakeTheOthersReReserve) {
  TestSupport::LevelWorld world;
  Level* level = &world.Build(FixtureLevel::File(), 1, {.objects = false, .characters = false});
  auto* shop = level->GetShop();
  PersManager* characters = PersManager::Instance();
  ASSERT_NE(shop, nullptr);
  ASSERT_NE(characters, nullptr);
  std::vector<PersRunBuyer*> buyers;
  for (const auto& [id, buyer] : characters->mBuyersPersList) buyers.push_back(buyer);
  ASSERT_GE(buyers.size(), 3u);
  EXPECT_EQ(buyers[0]->mBuyerId, 1u);
  EXPECT_EQ(buyers[1]->mBuyerId, 2u);
  // The right half is bought but left at level 0, so the first row is open across both halves and
  // the next two rows on the left. PutItem therefore goes on from cell 3 to cell 4.
  shop->mRightCost.mBought = 1;
  shop->mLeftShelfLevel = 2;
  shop->UpdateShelfUsable();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(shop->mCells.PutItem(kTomato));  // cells 0, 1, 2
  PersRunBuyer& first = *buyers[0];
  PersRunBuyer& second = *buyers[1];
  // Both buyers are made active first, as they would be at the shop. The first is promised cell 0;
  // the search for the second starts at cell 1 and takes cells 1 and 2.
  first.SetActive(true);
  second.SetActive(true);
  first.mWishCount = 1;
  ASSERT_TRUE(shop->UpdateDreamBuyers(&first, 1, true));
  EXPECT_EQ(first.GetFrameIndexDream(), kTomato);
  second.mWishCount = 2;
  ASSERT_TRUE(shop->UpdateDreamBuyers(&second, 2, true));
  EXPECT_EQ(second.GetObjBuyCount(), 2);

  // A third buyer at the counter finds nothing free: it takes the first
  // ready tomato, and the one it belonged to re-reserves, short of one.
  PersRunBuyer& third = *buyers[2];
  third.SetActive(true);
  third.SetFrameIndexDream(kTomato);
  // With every tomato promised, the buyer at the counter takes cell 0 from buyer 1. That buyer's
  // count drops to 0 within the same call, because no free unit is left to replace it.
  EXPECT_TRUE(shop->RecalcStandBuyers(&third, 3));
  EXPECT_EQ(third.GetObjBuyCount(), 1);
  EXPECT_EQ(shop->mCells.mCells[0].mReservedBy, 3);
  EXPECT_EQ(first.GetObjBuyCount(), 0);

  // A theft of a promised unit: with a free one on the shelf it is replaced.
  ASSERT_TRUE(shop->mCells.PutItem(kTomato));  // cell 3
  // Recounts what is promised to each buyer and tops up where a free unit exists; buyer 1 gets the
  // new tomato in cell 3.
  characters->RecalcBuyersObj();
  EXPECT_EQ(first.GetObjBuyCount(), 1);
  EXPECT_EQ(shop->mCells.mCells[3].mReservedBy, 1);
  ASSERT_TRUE(shop->mCells.PutItem(kTomato));  // cell 4
  // The theft is staged by hand: promise and good of cell 1 both go. Buyer 2 still has cell 2, and
  // the recount adds cell 4 to bring it back to two.
  shop->mCells.mCells[1].mReservedBy = 0;
  shop->mCells.mCells[1].Clear();
  characters->RecalcBuyersObj();
  EXPECT_EQ(second.GetObjBuyCount(), 2);
  EXPECT_EQ(shop->mCells.mCells[4].mReservedBy, 2);
  EXPECT_FALSE(shop->RecalcStandBuyers(nullptr, 1));
}

// ---- record ----

// A shop record built by hand, field by field; change edits one field.
struct ShopRecordFields {
  uint16_t left = 1;
  uint16_t right = 2;
  int32_t state = 2;
  uint32_t picked = 1;
  uint8_t servedId = 3;
  uint8_t busy = 1;
  uint8_t saleGood = kTomato;
  float speed = 1.8f;
  uint32_t start = 5;
  std::string name = "left3";
  bool nameEnds = true;
  float x = 442.0f;
  float y = 270.0f;
  float time = 0.0f;
  int32_t persId = -1;
};

// Writes the fields in the order Load reads them. The length is fixed: 23 bytes up to the search
// start, 12 for the grid, 240 for twelve cells, 50 for the name and 16 for the last four fields,
// 341 in all.
std::vector<uint8_t> BuildRecord(const ShopRecordFields& f) {
  Orvik::BinaryWriter w;
  w.WriteU16(f.left);
  w.WriteU16(f.right);
  w.WriteI32(f.state);
  w.WriteU32(f.picked);
  w.WriteU8(f.servedId);
  w.WriteU8(f.busy);
  w.WriteU8(f.saleGood);
  w.WriteF32(f.speed);
  w.WriteU32(f.start);
  // The cells: 4 columns, 3 rows, 12 cells; a tomato at rest in cell 1.
  w.WriteI32(4);
  w.WriteI32(3);
  w.WriteI32(12);
  StoreCellManager cells;
  cells.SetGrid(4, 3);
  cells.mCells[1].mGood = kTomato;
  cells.mCells[1].mProgress = 0.5f;
  cells.mCells[1].mReservedBy = 3;
  Orvik::BinaryWriter cellBytes;
  cells.SaveCells(cellBytes);
  const std::vector<uint8_t> all = cellBytes.Bytes();
  // SaveCells writes the three grid numbers itself. They are already in the record, so its first
  // 12 bytes are skipped.
  w.WriteBytes(all.data() + 12, all.size() - 12);
  char name[50];
  // The name always takes 50 bytes. Filling with zeros ends it; filling with 'x' together with a
  // name of 50 characters leaves no zero in the field. The copy is capped at the size of the
  // buffer.
  std::memset(name, f.nameEnds ? 0 : 'x', sizeof name);
  std::memcpy(name, f.name.data(), std::min<std::size_t>(f.name.size(), sizeof name));
  w.WriteBytes(name, sizeof name);
  w.WriteF32(f.x);
  w.WriteF32(f.y);
  w.WriteF32(f.time);
  w.WriteI32(f.persId);
  return w.Bytes();
}

TEST_F(Shop, RecordReadsBackByteForByteAndGivesTheStallLevelBack) {
  const std::vector<uint8_t> bytes = BuildRecord({});
  ASSERT_EQ(bytes.size(), 341u);
  LevelTaskInfo task;
  task.mMoney = 5000;
  EntityShop shop;
  // Load without an argument brings in the art; the overload with a reader, further down, restores
  // the record. The bought step is set by the test, and the upgrade near the end depends on it.
  shop.Load();
  shop.Start();
  shop.mCost.mBoughtStep = 4;
  Orvik::BinaryReader reader(bytes.data(), bytes.size());
  shop.Load(reader);
  ASSERT_TRUE(reader.Ok());
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(Record(shop), bytes);
  EXPECT_EQ(shop.mLeftShelfLevel, 1);
  EXPECT_EQ(shop.mRightShelfLevel, 2);
  EXPECT_EQ(shop.GetSellerAnimation(), "left3");
  // The play time is not kept: the animation starts again.
  ShopRecordFields played;
  // A stored play time of 0.25 is accepted but comes back as 0, so this shop writes the same bytes
  // as the record with time 0.
  played.time = 0.25f;
  const std::vector<uint8_t> playedBytes = BuildRecord(played);
  Orvik::BinaryReader playedReader(playedBytes.data(), playedBytes.size());
  EntityShop other;
  other.Load();
  other.Start();
  other.Load(playedReader);
  ASSERT_TRUE(playedReader.Ok());
  EXPECT_EQ(Record(other), bytes);
  EXPECT_EQ(shop.mCells.mCells[1].mReservedBy, 3);
  // The record has no field for the stall level. It is found again from the seller speed, where
  // 1.8 belongs to level 3, so the next upgrade costs 4000 of the 5000 coins.
  EXPECT_EQ(shop.mUpgrade, 3) << "the level of seller speed 1.8";
  EXPECT_EQ(shop.GetUpgradePrice(1), 4000);
  shop.mClicked = 1;
  ASSERT_TRUE(shop.OnPanelElement("SHOP_UPGRADE"));
  EXPECT_EQ(shop.mUpgrade, 4);
  EXPECT_FLOAT_EQ(shop.mSellerSpeed, 2.0f);
  EXPECT_EQ(task.mMoney, 1000);

  // A fresh shop writes the same layout.
  EntityShop fresh;
  fresh.Start();
  const std::vector<uint8_t> freshBytes = Record(fresh);
  EXPECT_EQ(freshBytes.size(), 341u);
  EntityShop again;
  // A stale level, set to show that loading replaces it: the fresh record holds the speed of level
  // 0.
  again.mUpgrade = 2;
  Orvik::BinaryReader freshReader(freshBytes.data(), freshBytes.size());
  again.Load(freshReader);
  EXPECT_TRUE(freshReader.Ok());
  EXPECT_EQ(again.mUpgrade, 0);
  EXPECT_EQ(Record(again), freshBytes);
}

struct BadShopCase {
  const char* name;
  std::function<void(ShopRecordFields&)> change;
};

class ShopBadRecord : public Shop, public testing::WithParamInterface<BadShopCase> {};

TEST_P(ShopBadRecord, IsAMismatchAndChangesNothing) {
  ShopRecordFields fields;
  GetParam().change(fields);
  const std::vector<uint8_t> bytes = BuildRecord(fields);
  EntityShop shop;
  shop.Start();
  // The carrot makes the shop differ from an empty one, so a load that cleared the shelf before
  // failing would change the record.
  ASSERT_TRUE(shop.mCells.PutItem(kCarrot));
  const std::vector<uint8_t> before = Record(shop);
  Orvik::BinaryReader reader(bytes.data(), bytes.size());
  shop.Load(reader);
  EXPECT_TRUE(reader.Failed());
  EXPECT_EQ(Record(shop), before);
  // Checked apart from the record, which carries the seller speed but not the level itself.
  EXPECT_EQ(shop.mUpgrade, 0);
  EXPECT_EQ(mWorld.mReports.Count(), 0u);
}

// Rules the loader keeps: shelf levels up to 2, a state from 0 to 14, at most 12 picked units, a
// busy flag of 0 or 1, and a search start below 12. The speed must be one of the stall's own, and
// 1.5 lies between two of them. A seller who is not busy may have neither a served id of 3 nor,
// with id 255, a character id of 4.
const BadShopCase kBadShopCases[] = {
    {"LeftShelfAboveTwo", [](ShopRecordFields& f) { f.left = 3; }},
    {"RightShelfAboveTwo", [](ShopRecordFields& f) { f.right = 3; }},
    {"NegativeState", [](ShopRecordFields& f) { f.state = -1; }},
    {"StateFifteen", [](ShopRecordFields& f) { f.state = 15; }},
    {"ThirteenPicked", [](ShopRecordFields& f) { f.picked = 13; }},
    {"BusyTwo", [](ShopRecordFields& f) { f.busy = 2; }},
    {"ServedWhileNotBusy", [](ShopRecordFields& f) { f.busy = 0; }},
    {"ServedCharacterWhileNotBusy", [](ShopRecordFields& f) { f.busy = 0; f.servedId = 255; f.persId = 4; }},
    {"SaleGoodWithoutAPicture", [](ShopRecordFields& f) { f.saleGood = 200; }},
    {"AnotherSellerSpeed", [](ShopRecordFields& f) { f.speed = 1.5f; }},
    {"SearchStartTwelve", [](ShopRecordFields& f) { f.start = 12; }},
    {"NameWithoutEnd", [](ShopRecordFields& f) { f.nameEnds = false; f.name = std::string(50, 'x'); }},
    {"NameOfNoAnimation", [](ShopRecordFields& f) { f.name = "dance"; }},
    {"PlayTimeNotANumber", [](ShopRecordFields& f) { f.time = std::nanf(""); }},
};

INSTANTIATE_TEST_SUITE_P(Records, ShopBadRecord, testing::ValuesIn(kBadShopCases),
                         [](const testing::TestParamInfo<BadShopCase>& info) { return std::string(info.param.name); });

// The demo shop: its art and offsets load and it draws at every level
// without a report.
TEST_F(Shop, TheDemoShopLoadsAndDraws) {
  EntityShop shop;
  shop.mPos = Orvik::Vector2(400.0f, 300.0f);
  shop.Load();
  shop.Start();
  ASSERT_NE(shop.mShop, nullptr);
  // One frame for each stall level from 0 to 4, the range the drawing loop runs through.
  EXPECT_EQ(shop.mShop->mFrames.size(), 5u);
  for (auto* sprite : {shop.mBack, shop.mBox, shop.mLock, shop.mFoundation}) EXPECT_NE(sprite, nullptr);
  EXPECT_EQ(shop.mShopOffsets[4], Orvik::Vector2(-13.0f, -180.0f));
  EXPECT_EQ(shop.mBackOffsets[0], Orvik::Vector2());
  // The position of the shop plus the offsets of box and cell: cell 0 comes to (312, 185), and
  // cell 7, in the second row on the right, to (571.5, 218).
  EXPECT_EQ(shop.mCells.mCells[0].mCellPos, Orvik::Vector2(400.0f - 132.0f + 44.0f, 300.0f - 122.0f + 7.0f));
  EXPECT_EQ(shop.mCells.mCells[7].mCellPos, Orvik::Vector2(400.0f + 94.0f + 75.5f + 2.0f, 300.0f - 122.0f + 40.0f));
  ASSERT_TRUE(shop.mCells.PutItem(kJuice));
  for (uint16_t level = 0; level <= 4; ++level) {
    shop.mUpgrade = level;
    // Switches the right half on at odd levels and off at even ones, so that the shop is drawn
    // both with and without it.
    shop.mRightCost.mBought = level % 2;
    shop.Update(0.1f);
    shop.Draw();
  }
  EXPECT_EQ(mWorld.mReports.Count(), 0u);
}

// ---- the seller ----

// The fixture level's shop with the demo seller, both halves open and the
// achievements the sale counts.
class Seller : public testing::Test {
 protected:
  // Builds the level without characters drawn from its file, opens all twelve cells and registers
  // the achievements a sale touches. Number 13 needs a single step to complete, the others 1000,
  // so no sale in these tests completes one of those.
  Seller() {
    LevelFile file = FixtureLevel::File();
    file.mGoals[1] = LevelFile::Goal{2, 10};  // ten tomatoes
    mShop = mWorld.Build(file, 1, {.characters = false}).GetShop();
    mShop->mRightCost.mBought = 1;
    mShop->mLeftShelfLevel = 2;
    mShop->mRightShelfLevel = 2;
    mShop->UpdateShelfUsable();
    for (const auto& [id, buyer] : PersManager::Instance()->mBuyersPersList) mBuyers.push_back(buyer);
    for (uint32_t id : {1u, 3u, 4u, 7u, 8u, 10u, 13u}) {
      auto achievement = std::make_unique<Achievement>();
      achievement->MaxProgress = id == 13 ? 1 : 1000;
      mAchievements.AddAchievement(id, std::move(achievement));
    }
  }
  ~Seller() override {
    // gRivalCounter is a global, so a value left here would carry over into the next test.
    gRivalCounter = 0;
    // The level goes before the achievements its sales count in.
    mWorld.mLevel.reset();
  }

  // A buyer wanting count units, with its wish and units promised.
  PersRunBuyer& Buyer(uint32_t count) {
    PersRunBuyer& buyer = *mBuyers.at(mNextBuyer++);
    buyer.SetActive(true);
    buyer.mWishCount = count;
    EXPECT_TRUE(mShop->UpdateDreamBuyers(&buyer, static_cast<uint16_t>(buyer.mBuyerId), true));
    return buyer;
  }
  // Handed the good over, or sent away.
  static bool HandedOver(const PersRunBuyer& buyer) { return buyer.mUseEndAnimation == 1; }
  static bool SentAway(const PersRunBuyer& buyer) {
    return buyer.mNewlyActive == 1 && buyer.GetFrameIndexDream() == -1 && buyer.mCarriedGood == 0;
  }
  // Steps until the seller is idle again, noting each new animation; the
  // time it took.
  float Serve(PersRunBuyer& buyer, std::vector<std::string>& seen, float step = 0.05f) {
    mShop->GoVosk(&buyer, static_cast<uint8_t>(buyer.mBuyerId));
    seen.push_back(mShop->GetSellerAnimation());
    float t = 0.0f;
    while (t < 60.0f) {
      // Checked on every step: as long as the seller is busy, the shop must not report that the
      // left half has nothing to steal.
      EXPECT_FALSE(mShop->mBusy && mShop->NothingToSteal(1, 0, 0));
      mShop->Update(step);
      t += step;
      if (mShop->GetSellerAnimation() != seen.back()) seen.push_back(mShop->GetSellerAnimation());
      if (seen.back() == "idle0") break;
    }
    return t;
  }
  // Gives -1 when the level has no goal for tomatoes; the fixture sets one for ten.
  int32_t TomatoesLeft() const {
    for (const LevelTaskInfo::Obj* goal : LevelTaskInfo::Instance()->mGoals)
      if (goal->good == kTomato) return goal->remaining;
    return -1;
  }

  TestSupport::LevelWorld mWorld;
  AchievementSystem mAchievements;
  EntityShop* mShop = nullptr;
  std::vector<PersRunBuyer*> mBuyers;
  std::size_t mNextBuyer = 0;
};

TEST_F(Seller, TheDemoSellerIdlesWithItsHandBone) {
  ASSERT_NE(mShop->mSeller, nullptr);
  ASSERT_NE(mShop->mSeller->mSkeleton, nullptr);
  EXPECT_GE(mShop->mCarryBone, 0);
  EXPECT_EQ(mShop->GetSellerAnimation(), "idle1");
  // The correction data has to cover the third frame of "left3" as well, looked up by animation
  // name and index 2.
  ASSERT_NE(mShop->mSellerCorrection->Get("left3", 2), nullptr);
  std::vector<std::string> seen = {"idle1"};
  for (int i = 0; i < 400; ++i) {
    mShop->Update(0.05f);
    mShop->Draw();
    if (mShop->GetSellerAnimation() != seen.back()) seen.push_back(mShop->GetSellerAnimation());
  }
  // The first twelve changes in 20 seconds: from "idle1" to "idle0" once, then through "idle1" to
  // "idle9" in order and back to "idle0".
  EXPECT_EQ((std::vector<std::string>(seen.begin(), seen.begin() + 12)),
            (std::vector<std::string>{"idle1", "idle0", "idle1", "idle2", "idle3", "idle4", "idle5", "idle6", "idle7",
                                      "idle8", "idle9", "idle0"}));
  EXPECT_EQ(mWorld.Reports().Count(), 0u);
}

TEST_F(Seller, OneUnitOnEachHalfIsFetchedInTurnAndPaidOnTheHandOver) {
  ASSERT_TRUE(mShop->mCells.PutItem(kTomato));  // cell 0, left
  // Written straight into the cell, because PutItem would take cell 1 next and the right half
  // would stay empty.
  mShop->mCells.mCells[2].mGood = kTomato;      // right
  PersRunBuyer& buyer = Buyer(2);
  ASSERT_EQ(mShop->ChooseSide(static_cast<uint8_t>(buyer.mBuyerId)), 1) << "a tie goes left";
  const int32_t money = LevelTaskInfo::Instance()->mMoney;
  const int32_t tomatoes = TomatoesLeft();
  std::vector<std::string> seen;
  // The seller clears the left half first and then goes over to the right. The sale is paid once,
  // at the hand-over, for both units together; the tomato achievement counts 2 units while the
  // rival counter goes up by 1 for the sale.
  Serve(buyer, seen);
  EXPECT_EQ(seen, (std::vector<std::string>{"left", "left3", "right2", "right3", "drop", "idle0"}));
  EXPECT_EQ(LevelTaskInfo::Instance()->mMoney, money + 2 * mWorld.mCosts->GetSalePrice(kTomato));
  EXPECT_EQ(TomatoesLeft(), tomatoes - 2);
  EXPECT_TRUE(HandedOver(buyer));
  EXPECT_EQ(buyer.mCarriedGood, kTomato);
  EXPECT_EQ(buyer.mAnimSpeed, mShop->mSellerSpeed);
  EXPECT_EQ(mShop->mBusy, 0);
  EXPECT_EQ(mShop->mServedBuyer, nullptr);
  EXPECT_EQ(mShop->mServedBuyerId, EntityShop::kNoBuyer);
  EXPECT_EQ(mAchievements.GetAchievement(8)->mProgress, 2u);
  EXPECT_EQ(gRivalCounter, 1u);
}

TEST_F(Seller, UnitsStolenOnTheWayLeaveTheSellerBlushingAndNothingPaid) {
  ASSERT_TRUE(mShop->mCells.PutItem(kTomato));
  PersRunBuyer& buyer = Buyer(1);
  const int32_t money = LevelTaskInfo::Instance()->mMoney;
  mShop->GoVosk(&buyer, static_cast<uint8_t>(buyer.mBuyerId));
  EXPECT_EQ(mShop->GetSellerAnimation(), "left");
  // The unit vanishes after the seller has set off. He finds the cell empty, which leads from
  // "left" to "left4" and one of two blushing animations instead of "left3", and the buyer goes
  // away without a good.
  mShop->mCells.mCells[0].Clear();
  std::vector<std::string> seen = {"left"};
  for (int i = 0; i < 100 && seen.back() != "idle0"; ++i) {
    mShop->Update(0.05f);
    if (mShop->GetSellerAnimation() != seen.back()) seen.push_back(mShop->GetSellerAnimation());
  }
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[1], "left4");
  EXPECT_TRUE(seen[2] == "red1" || seen[2] == "red2") << seen[2];
  EXPECT_TRUE(SentAway(buyer));
  EXPECT_EQ(LevelTaskInfo::Instance()->mMoney, money);
  EXPECT_EQ(gRivalCounter, 0u);
}

TEST_F(Seller, AtStallLevelFourAServingTakesHalfTheTime) {
  ASSERT_TRUE(mShop->mCells.PutItem(kTomato));
  ASSERT_TRUE(mShop->mCells.PutItem(kTomato));
  std::vector<std::string> slow;
  // Both servings take one tomato, so the animations are the same and just the speed differs. The
  // times come in steps of 0.05, and the tolerance of 0.11 leaves room for two steps.
  const float before = Serve(Buyer(1), slow);
  mShop->mSellerSpeed = EntityShop::kSellerSpeeds[4];
  std::vector<std::string> fast;
  const float after = Serve(Buyer(1), fast);
  EXPECT_EQ(slow, fast);
  EXPECT_NEAR(after, before / 2.0f, 0.11f);
}

TEST_F(Seller, ABuyerWhileAnotherIsServedLeavesAndTheSaleGoesOn) {
  ASSERT_TRUE(mShop->mCells.PutItem(kTomato));
  ASSERT_TRUE(mShop->mCells.PutItem(kCarrot));
  PersRunBuyer& first = Buyer(1);
  PersRunBuyer& second = Buyer(1);
  mShop->GoVosk(&first, static_cast<uint8_t>(first.mBuyerId));
  // A second call during a serving returns true as well, but makes one report and sends the new
  // buyer away; the served buyer and the sale in progress stay untouched.
  EXPECT_TRUE(mShop->GoVosk(&second, static_cast<uint8_t>(second.mBuyerId)));
  EXPECT_EQ(mWorld.Reports().Count(), 1u);
  EXPECT_TRUE(SentAway(second));
  EXPECT_EQ(mShop->mServedBuyer, &first);
  std::vector<std::string> seen = {mShop->GetSellerAnimation()};
  for (int i = 0; i < 200 && seen.back() != "idle0"; ++i) {
    mShop->Update(0.05f);
    if (mShop->GetSellerAnimation() != seen.back()) seen.push_back(mShop->GetSellerAnimation());
  }
  EXPECT_TRUE(HandedOver(first));
  EXPECT_EQ(first.mCarriedGood, first.GetFrameIndexDream());
}

// A seller whose skeleton has no hand bone shows empty-handed and says so
// once, not every frame.
TEST_F(Shop, ASellerWithoutAHandDrawsAndLogsOnce) {
  // The seller's set, already loaded under its id from another list.
  mWorld.Write("nohand.lua", "SkeletonFile = 'figure.lua'\nSkeletonTable = 'Figure'\n"
                             "List = { { 'idle1', 'figure_wave.lua' }, { 'idle0', 'figure_wave.lua' } }\n");
  // The set is loaded under the seller's own id before the shop loads, so the shop gets this one.
  // The skeleton handed out by this first load is given back at once, as the test has no use for
  // it.
  mSets.ReleaseSkeleton(EntityShop::kSellerSet, mSets.Load(EntityShop::kSellerSet, "nohand.lua"));
  EntityShop shop;
  shop.mPos = Orvik::Vector2(400.0f, 300.0f);
  shop.Load();
  shop.Start();
  ASSERT_NE(shop.mSeller->mSkeleton, nullptr);
  EXPECT_EQ(shop.mCarryBone, -1);
  // Ten draws, each of which needs the missing bone. The search further down starts just behind
  // the first log line, so a second one would be found.
  for (int i = 0; i < 10; ++i) {
    shop.Update(0.1f);
    shop.Draw();
  }
  const std::string& log = mWorld.mLog.mDebugWindow->mText;
  const std::string line = "EntityShop: the seller has no bone obj_right";
  const auto first = log.find(line);
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(log.find(line, first + 1), std::string::npos);
  EXPECT_EQ(mWorld.mReports.Count(), 0u);
}

// One finished sale: what is sold, the rival counter before and after it, the achievement that
// counts the units, and whether the rival achievement completes.
struct SaleCase {
  const char* name;
  uint8_t good;
  uint32_t units;
  uint32_t rivalBefore;
  uint32_t cropAchievement;  // 0: none
  uint32_t rivalAfter;
  bool rivalDone;
};

class Sale : public Seller, public testing::WithParamInterface<SaleCase> {};

TEST_P(Sale, CropsCountForTheAchievementsAndTheRival) {
  const SaleCase& c = GetParam();
  gRivalCounter = c.rivalBefore;
  // Puts the picked units in place directly and pays, which leaves out shelf, buyer and
  // animations.
  mShop->mSaleGood = c.good;
  mShop->mPickedCount = c.units;
  mShop->PaySale();
  for (uint32_t id : {1u, 3u, 7u, 8u, 10u})
    EXPECT_EQ(mAchievements.GetAchievement(id)->mProgress, id == c.cropAchievement ? c.units : 0u) << id;
  // Number 4 goes up by one for each crop sale however many units it has, while the crop's own
  // achievement goes up by the units: three tomatoes give 1 and 3.
  EXPECT_EQ(mAchievements.GetAchievement(4)->mProgress, c.cropAchievement ? 1u : 0u);
  EXPECT_EQ(gRivalCounter, c.rivalAfter);
  EXPECT_EQ(mAchievements.GetAchievement(13)->IsCompleted(), c.rivalDone);
}

// The rival counter grows by one for each crop sale and stops at 100. Number 13 completes on the
// step from 99 to 100; a sale that starts at 100 changes neither. The juice leaves the counter at
// 5.
INSTANTIATE_TEST_SUITE_P(Seller, Sale,
                         testing::ValuesIn(std::vector<SaleCase>{
                             {"ThreeTomatoes", kTomato, 3, 0, 8, 1, false},
                             {"Carrot", kCarrot, 1, 5, 7, 6, false},
                             {"JuiceCountsNothing", kJuice, 2, 5, 0, 5, false},
                             {"TheHundredthCropSale", 88, 1, 99, 1, 100, true},
                             {"PastTheHundred", 86, 1, 100, 10, 100, false},
                         }),
                         [](const testing::TestParamInfo<SaleCase>& info) { return std::string(info.param.name); });

}  // namespace
