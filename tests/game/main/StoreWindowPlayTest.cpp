// Level 1 played to its end with the mouse alone, on a fixed step of 1/30 s,
// every click a window event: the task window's OK, the rope's board and
// its buy button, the storehouse's flag, the buy tab, wheat's one button and
// OK, the mill's flour order; the boy fetches the wheat and brings the flour;
// flour's one button and OK stock the shelf, buyers pay, and a second round
// reaches the money goal and the statistics window. Click points come from
// the objects' own rectangles and the windows' elements. With the tutorial
// on, the window's rows, OK and Cancel stay locked while its tip waits.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

#include "engine/gui/GuiElement.h"
#include "game/entity/EntityBuilding.h"
#include "game/entity/EntityManager.h"
#include "game/entity/EntityRope.h"
#include "game/entity/EntityShop.h"
#include "game/entity/EntityStorehouse.h"
#include "game/game/Level.h"
#include "game/game/LevelTaskInfo.h"
#include "game/gui/EducationHolder.h"
#include "game/gui/GameGuiManager.h"
#include "game/gui/GamePanel.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/StoreHouseGUI.h"
#include "game/gui/TaskLevelGui.h"
#include "game/main/Game.h"
#include "game/main/Main.h"
#include "engine/gui/GuiText.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/GameDriver.h"

namespace {

constexpr uint8_t kWheat = 88;
constexpr uint8_t kFlour = 98;
constexpr int kSecond = 30;

TestSupport::GameDriver::Options ThirtyFrames() {
  TestSupport::GameDriver::Options options;
  options.framesPerSecond = 30;
  return options;
}

class StoreWindowPlay : public testing::Test {
 protected:
  GameGuiManager& Dialogs() { return *mGame.TheMain().GetGameGuiManager(); }
  StoreHouseGUI& Window() { return *dynamic_cast<StoreHouseGUI*>(Dialogs().Get(GMT_STORE_HOUSE)); }
  Entity* Object(uint8_t kind) { return Level::Instance()->mEntityManager->GetByKind(kind); }
  EntityStorehouse& House() { return *dynamic_cast<EntityStorehouse*>(Object(10)); }
  EntityShop& Shop() { return *dynamic_cast<EntityShop*>(Object(17)); }
  int32_t Money() { return LevelTaskInfo::Instance()->mMoney; }

  // The level under its task window, as a level is opened.
  void OpenLevelOne(bool tips) {
    ASSERT_TRUE(mGame.Start());
    mGame.TheMain().mEducation->mEnabled = tips ? 1 : 0;
    ASSERT_TRUE(Game::Instance()->StartLevelUnderTask(1));
    mGame.Step(2);
  }
  bool ClickRect(const Orvik::Rect& r, float fx = 0.5f, float fy = 0.5f) {
    return mGame.Click(static_cast<int>(r.left + r.Width() * fx), static_cast<int>(r.top + r.Height() * fy));
  }
  bool ClickElement(const Orvik::GuiElement* element) {
    if (!element || !element->mVisible || element->mDisabled) return false;
    // Buttons follow the window's state once a frame.
    mGame.Step();
    if (!element->mVisible || element->mDisabled) return false;
    const Orvik::Rect hit(element->mPos.x + element->mHitRect.left, element->mPos.y + element->mHitRect.top,
                          element->mPos.x + element->mHitRect.right, element->mPos.y + element->mHitRect.bottom);
    // The frame after the release answers the click.
    return ClickRect(hit) && mGame.Step();
  }
  bool ClickPanel(const char* name) { return ClickElement(GamePanel::Instance()->GetElement(name)); }
  // The flag's middle; a click there opens the window.
  bool OpenStoreWindow() {
    if (!ClickRect(House().mFlagRect)) return false;
    mGame.Step(2);
    return Dialogs().GetCurrentId() == GMT_STORE_HOUSE;
  }
  static int Row(const std::map<uint8_t, int32_t>& rows, uint8_t good) {
    int row = 0;
    for (const auto& [key, count] : rows) {
      if (key == good) return row;
      ++row;
    }
    return -1;
  }
  // Buys one unit of wheat through the window's buy page.
  void BuyWheat() {
    ASSERT_TRUE(OpenStoreWindow());
    ASSERT_TRUE(mGame.Click(760, 50));  // the buy tab
    ASSERT_EQ(Window().mPage, 1);
    const int row = Row(Window().mOfferedGoods, kWheat);
    ASSERT_GE(row, 0) << "wheat is offered";
    const int32_t before = Money();
    ASSERT_TRUE(ClickElement(Window().mOneButtons[static_cast<std::size_t>(row)]));
    EXPECT_TRUE(Window().HasPendingBuy());
    mGame.Step();
    EXPECT_EQ(Money(), before) << "paid only at OK";
    ASSERT_TRUE(ClickElement(Window().mOkButton));
    mGame.Step(2);
    EXPECT_EQ(Dialogs().GetCurrentId(), GMT_NONE);
    EXPECT_EQ(Money(), before - 420);
    EXPECT_EQ(House().mCells.GetItemCounts()[kWheat], 1);
  }
  void OrderFlour() {
    auto* mill = dynamic_cast<EntityBuilding*>(Object(26));
    ASSERT_NE(mill, nullptr);
    ASSERT_TRUE(ClickRect(mill->mRect, 0.35f, 0.55f));
    mGame.Step(2);
    const int32_t before = Money();
    ASSERT_TRUE(ClickPanel("BUILDING_TASK1"));
    mGame.Step(2);
    EXPECT_EQ(Money(), before - 340);
  }
  void StockFlour() {
    ASSERT_TRUE(mGame.StepUntil([&] { return House().mCells.GetItemCounts()[kFlour] > 0; }, 120 * kSecond))
        << "the boy never brought the flour";
    mGame.Step(kSecond);
    ASSERT_TRUE(OpenStoreWindow());
    EXPECT_EQ(Window().mPage, 0);
    const int row = Row(Window().mStoreCounts, kFlour);
    ASSERT_GE(row, 0);
    ASSERT_TRUE(ClickElement(Window().mOneButtons[static_cast<std::size_t>(row)]));
    ASSERT_TRUE(ClickElement(Window().mOkButton));
    mGame.Step(2);
    EXPECT_EQ(Shop().mCells.GetItemCounts()[kFlour], 1);
    EXPECT_EQ(House().mCells.GetItemCounts()[kFlour], 0);
  }

  TestSupport::AssertionRecorder mReports;
  TestSupport::GameDriver mGame{ThirtyFrames()};
};

TEST_F(StoreWindowPlay, LevelOneIsWonByClicks) {
  OpenLevelOne(false);
  ASSERT_EQ(Dialogs().GetCurrentId(), GMT_TASK_LEVEL);
  auto& task = *dynamic_cast<TaskLevelGui*>(Dialogs().Get(GMT_TASK_LEVEL));
  mGame.Step(kSecond);
  auto text = [&](const char* name) {
    auto* element = dynamic_cast<Orvik::GuiText*>(task.mWindow->GetByName(name));
    return element ? element->mText.mText : u"?";
  };
  EXPECT_EQ(text("TASKLEVEL_LEVEL_CAPTION"), u"Level 1");
  EXPECT_EQ(text("TASKLEVEL_GOLD_TIME"), u"04:00");
  EXPECT_EQ(text("TASKLEVEL_SILVER_TIME"), u"06:00");
  EXPECT_EQ(text("TASKLEVEL_BONUS_GOLD"), u"+55");
  EXPECT_TRUE(TaskLevelGui::HasMoneyGoal());
  EXPECT_EQ(LevelTaskInfo::Instance()->mTime, 0.0f) << "the clock waits for the window";
  ASSERT_TRUE(ClickElement(task.mWindow->GetByName(TaskLevelGui::kOkButton)));
  ASSERT_TRUE(mGame.StepUntil([&] { return Dialogs().GetCurrentId() == GMT_NONE; }, 2 * kSecond));
  EXPECT_EQ(GamePanel::Instance()->mTopInfo[0]->mDisabled, 0) << "the HUD is given back";
  EXPECT_EQ(Money(), 880);

  // The rope: its board, then its buy button.
  auto* rope = dynamic_cast<EntityRope*>(Object(1));
  ASSERT_TRUE(rope && !rope->mPoints.empty());
  const EntityRope::RopeTable& board = rope->mPoints.front();
  ASSERT_TRUE(ClickRect(Orvik::Rect(board.x, board.y, board.x + 74.0f, board.y + 90.0f)));
  mGame.Step(2);
  ASSERT_TRUE(ClickPanel("TABROPE_BUY"));
  mGame.Step(2);
  EXPECT_EQ(Money(), 760) << "the rope is paid";

  BuyWheat();
  OrderFlour();
  EXPECT_EQ(Money(), 0);
  StockFlour();
  ASSERT_TRUE(mGame.StepUntil([&] { return Money() > 0; }, 120 * kSecond)) << "no buyer paid for the flour";
  EXPECT_LT(Money(), 1200) << "one sale does not reach the goal";

  BuyWheat();
  OrderFlour();
  StockFlour();
  ASSERT_TRUE(mGame.StepUntil([&] { return Dialogs().GetCurrentId() == GMT_LEVEL_STATISTICS; }, 150 * kSecond))
      << "the goal was not met; money " << Money();
  EXPECT_GE(Money(), 1200);
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

TEST_F(StoreWindowPlay, TheOpeningClickPressesNothingAndAnotherDialogDropsThePendingGoods) {
  OpenLevelOne(false);
  Dialogs().Show(GMT_NONE);
  mGame.Step(2);
  ASSERT_TRUE(House().mCells.PutItem(kWheat));
  ASSERT_TRUE(OpenStoreWindow());
  EXPECT_FALSE(Window().HasPendingSale()) << "the opening click put nothing on the shelf";
  ASSERT_TRUE(ClickElement(Window().mOneButtons[0]));
  EXPECT_TRUE(Window().HasPendingSale());
  Dialogs().Show(GMT_GAME_MENU);
  mGame.Step(2);
  Dialogs().Show(GMT_NONE);
  mGame.Step(2);
  ASSERT_TRUE(OpenStoreWindow());
  EXPECT_FALSE(Window().HasPendingSale()) << "the earlier pending unit left no trace";
  EXPECT_EQ(Window().mStoreCounts[kWheat], 1);
  EXPECT_TRUE(Shop().mCells.GetItemCounts().empty());
}

TEST_F(StoreWindowPlay, TheFirstTipLocksTheRowsOkAndCancel) {
  OpenLevelOne(true);
  Dialogs().Show(GMT_NONE);
  mGame.Step(2);
  ASSERT_TRUE(House().mCells.PutItem(kWheat));
  ASSERT_TRUE(OpenStoreWindow());
  mGame.Step(2);
  ASSERT_TRUE(Window().TutorialLocked());
  EXPECT_TRUE(Window().mOneButtons[0]->mVisible);
  EXPECT_EQ(Window().mOneButtons[0]->mDisabled, 1);
  EXPECT_EQ(Window().mAllButtons[0]->mDisabled, 1);
  EXPECT_EQ(Window().mOkButton->mDisabled, 1);
  EXPECT_EQ(Window().mCancelButton->mDisabled, 1);
  EXPECT_TRUE(Window().TutorialShade());
}

// Opened by the flag or by the HUD's "Goods" button, the window behaves the
// same: the opening click presses nothing in it, and the next click, on
// the buy tab, turns the page.
struct Opening {
  const char* name;
  bool byGoodsButton;
  friend void PrintTo(const Opening& opening, std::ostream* out) { *out << opening.name; }
};

class StoreWindowOpening : public StoreWindowPlay, public testing::WithParamInterface<Opening> {
 protected:
  // A point of the storehouse's picture off its flag: a click there selects it.
  bool ClickHouse() {
    const Orvik::Rect& r = House().mRect;
    for (float fy = 0.9f; fy > 0.1f; fy -= 0.1f)
      for (float fx = 0.1f; fx < 0.95f; fx += 0.1f) {
        const float x = r.left + r.Width() * fx;
        const float y = r.top + r.Height() * fy;
        if (!House().mFlagRect.Contains(x, y)) return mGame.Click(static_cast<int>(x), static_cast<int>(y));
      }
    return false;
  }
};

TEST_P(StoreWindowOpening, TheOpeningClickPressesNothingAndTheNextTurnsThePage) {
  OpenLevelOne(false);
  Dialogs().Show(GMT_NONE);
  mGame.Step(2);
  ASSERT_TRUE(House().mCells.PutItem(kWheat));
  if (GetParam().byGoodsButton) {
    ASSERT_TRUE(ClickHouse());
    mGame.Step(2);
    ASSERT_TRUE(ClickPanel("STOREHOUSE_SHOP"));
  } else {
    ASSERT_TRUE(ClickRect(House().mFlagRect));
  }
  mGame.Step(2);
  ASSERT_EQ(Dialogs().GetCurrentId(), GMT_STORE_HOUSE);
  EXPECT_EQ(int{Window().mPage}, 0);
  EXPECT_FALSE(Window().HasPendingSale()) << "the opening click put nothing on the shelf";
  ASSERT_TRUE(mGame.Click(760, 50));  // the buy tab
  mGame.Step();
  EXPECT_EQ(int{Window().mPage}, 1) << "the first click after the opening one turned the page";
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

INSTANTIATE_TEST_SUITE_P(Ways, StoreWindowOpening,
                         testing::Values(Opening{"ByTheFlag", false}, Opening{"ByTheGoodsButton", true}),
                         [](const testing::TestParamInfo<Opening>& info) { return std::string(info.param.name); });

}  // namespace
