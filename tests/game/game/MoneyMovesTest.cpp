// Every way the level's money moves, through the objects that move it: the
// money goal follows the money and the selected object's panel is refreshed
// once; a refused payment changes neither. A sale also counts its units for
// their good's goal.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

#include "game/entity/Clickable.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityShop.h"
#include "game/entity/EntityStorehouse.h"
#include "game/entity/FarmPanel.h"
#include "game/game/Level.h"
#include "game/game/LevelCodes.h"
#include "game/game/LevelTaskInfo.h"
#include "game/gui/StoreHouseGUI.h"
#include "game/records/TableCost.h"
#include "tests/support/AssertionRecorder.h"

namespace {

constexpr uint8_t kCarrot = 84;    // ordered for 5, sold for 60
constexpr uint8_t kWheat = 88;     // bought for 420
constexpr uint8_t kDearOrder = 104;  // ordered for 1800
// Enough for the carrot, the wheat and a payment of 300, but short of the 1800 order and of kStart
// + 1.
constexpr int32_t kStart = 1000;
constexpr int32_t kMoneyTarget = 5000;
constexpr int32_t kCarrotTarget = 10;

// The selected object: its panel counts the refreshes.
struct Selected : Clickable {
  void ChangeGui() override { ++mRefreshes; }
  void OnPanelButton() override {}
  int mRefreshes = 0;
};

// An object with an order queue, one carrot in it already paid for.
class Queue : public Entity {
 public:
  // The order goes straight into the queue without AddOrder, so no money is taken. The refund case
  // then shows a clean +5.
  Queue() { mOrders.push_back(kCarrot); }
  bool Update(Real) override { return true; }
  void Draw() override {}
  void ChangeGui() override {}
  void OnPanelButton() override {}
};

// A level with money, two goals, a selected object and the buildings that trade. The order of the
// members matters: the level is built before the objects that use it and is destroyed after them.
class MoneyWorld {
 public:
  MoneyWorld() {
    Task().mMoney = kStart;
    // The goals are added after the money is set, yet the money goal still starts with the full
    // 5000 remaining. It is brought in line with the money only when the money moves.
    Task().AddGoal(kMoneyTarget, GOOD_MONEY);
    Task().AddGoal(kCarrotTarget, kCarrot);
    mLevel.mSelected = &mSelected;
    mHouse.UpdateUsable();
    mWindow.mStorehouseEntity = &mHouse;
    mWindow.mOfferedGoods = {{kWheat, 1}};
  }
  // mSelected is destroyed before mLevel, so the level has to drop its pointer first or it would
  // be left dangling.
  ~MoneyWorld() { mLevel.mSelected = nullptr; }
  LevelTaskInfo& Task() { return *mLevel.mTaskInfo; }
  // Returns -1 when no goal asks for the good, a value none of the cases expects.
  int32_t Remaining(uint8_t good) {
    for (const LevelTaskInfo::Obj* goal : Task().mGoals)
      if (goal->good == good) return goal->remaining;
    return -1;
  }

  TestSupport::AssertionRecorder mReports;
  TableCost mCosts;
  Level mLevel;
  Selected mSelected;
  Queue mQueue;
  EntityStorehouse mHouse;
  EntityShop mShop;
  StoreHouseGUI mWindow;
};

struct MoneyCase {
  const char* name;
  std::function<void(MoneyWorld&)> act;
  int32_t change;  // 0: refused
  int32_t carrotsSold;
};

void PrintTo(const MoneyCase& c, std::ostream* os) { *os << c.name; }

class MoneyMoves : public testing::TestWithParam<MoneyCase> {};

// Each case gets a fresh world, so the refresh count and the goals reflect one action only.
TEST_P(MoneyMoves, TheGoalFollowsAndThePanelIsRefreshedOnce) {
  const MoneyCase& c = GetParam();
  MoneyWorld w;
  c.act(w);
  const int32_t money = kStart + c.change;
  EXPECT_EQ(w.Task().mMoney, money);
  const bool moved = c.change != 0;
  // After a payment of 5 the money is 995 and 5000 - 995 = 4005 remains. A refused payment leaves
  // the untouched 5000, not 4000.
  EXPECT_EQ(w.Remaining(GOOD_MONEY), moved ? kMoneyTarget - money : kMoneyTarget);
  EXPECT_EQ(w.mSelected.mRefreshes, moved ? 1 : 0);
  EXPECT_EQ(w.Remaining(kCarrot), kCarrotTarget - c.carrotsSold);
  EXPECT_EQ(w.mReports.Count(), 0u);
}

const MoneyCase kMoneyCases[] = {
    {"OrderPaid", [](MoneyWorld& w) { EXPECT_TRUE(w.mQueue.AddOrder(kCarrot)); }, -5, 0},
    {"OrderShort", [](MoneyWorld& w) { EXPECT_FALSE(w.mQueue.AddOrder(kDearOrder)); }, 0, 0},
    {"OrderRefunded", [](MoneyWorld& w) { EXPECT_TRUE(w.mQueue.RemoveOrder(0, true)); }, 5, 0},
    {"PanelPayment", [](MoneyWorld&) { EXPECT_TRUE(FarmPanel::Pay(300)); }, -300, 0},
    {"PanelPaymentShort", [](MoneyWorld&) { EXPECT_FALSE(FarmPanel::Pay(kStart + 1)); }, 0, 0},
    {"StorehouseWindowPurchase",
     [](MoneyWorld& w) {
       // The purchase is made on the window's copies and then committed. Both steps together must
       // cost 420 once and refresh the panel once.
       w.mWindow.TakeCopies();
       w.mWindow.mPage = 1;
       // ASSERT leaves only this lambda, so the commit is skipped but the checks in the test body
       // still run.
       ASSERT_TRUE(w.mWindow.BuyOne(0));
       EXPECT_TRUE(w.mWindow.CommitBuy());
     },
     -420, 0},
    {"ShopSale",
     [](MoneyWorld& w) {
       // Two carrots at 60 bring in 120, and the carrot goal drops from 10 to 8.
       w.mShop.mSaleGood = kCarrot;
       w.mShop.mPickedCount = 2;
       w.mShop.PaySale();
     },
     120, 2},
};

INSTANTIATE_TEST_SUITE_P(Cases, MoneyMoves, testing::ValuesIn(kMoneyCases),
                         [](const testing::TestParamInfo<MoneyCase>& info) { return info.param.name; });

}  // namespace
