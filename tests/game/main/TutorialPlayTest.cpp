// The tutorial in the real game over the demo levels, played with the mouse
// on a fixed step: level 1 from its welcome to the locked money tip, which
// stops the clock until its window is clicked, with the rope's and the
// mill's tips in the pauses; level 2 from the plot for sale to the well,
// jumping from tip 5 to tip 8 in one frame; hover hints while a tip waits;
// level 4 led back to the press's page for its juice once its worker is
// hired, levels 3 and 21 to the object's own tab after a hire;
// the option off shows nothing; level 1 saved in a countdown and continued
// saves the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/gui/GuiElement.h"
#include "engine/gui/Text.h"
#include "engine/script/LocaleManager.h"
#include "game/entity/EntityBuilding.h"
#include "game/entity/EntityGarden.h"
#include "game/entity/EntityRope.h"
#include "game/entity/EntityManager.h"
#include "game/entity/EntityShop.h"
#include "game/entity/EntityStorehouse.h"
#include "game/entity/EntityWaterwell.h"
#include "game/entity/FarmPanel.h"
#include "game/entity/HintPlacement.h"
#include "game/game/Level.h"
#include "game/game/LevelTaskInfo.h"
#include "game/gui/Education.h"
#include "game/gui/EducationHolder.h"
#include "game/gui/GameGuiManager.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/StoreHouseGUI.h"
#include "game/gui/TaskLevelGui.h"
#include "game/main/Game.h"
#include "game/main/Main.h"
#include "game/pers/Pers.h"
#include "game/pers/PersManager.h"
#include "game/records/GameInfo.h"
#include "game/records/TypeEntity.h"
#include "game/profile/Profile.h"
#include "game/util/GameFlags.h"
#include "game/util/Hint.h"
#include "game/util/HintManager.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/GameDriver.h"

namespace {

using Bytes = std::vector<char>;

class TutorialPlay : public testing::Test {
 protected:
  // The level as its first play, its task window closed.
  void Play(uint16_t number) {
    ASSERT_TRUE(mGame.Start());
    mGame.TheMain().mGameInfo->mLevelsCompleted = static_cast<uint16_t>(number - 1);
    ASSERT_TRUE(mGame.StartLevel(number));
    mGame.TheMain().GetGameGuiManager()->Show(GMT_NONE);
    mGame.Step(2);
  }
  Education& Tutorial() { return *mGame.TheMain().mEducation->mEducation; }
  // The place in the field's own group of tips.
  int32_t Tip() { return Tutorial().mGroups.at(Education::kFieldGroup).mILocal; }
  HintManager& Hints() { return *mGame.TheMain().mHintManager; }
  std::string Shown() {
    for (const auto& [name, entry] : Hints().mEntries)
      if (&entry == Hints().mCurrent) return name;
    return {};
  }
  Entity* Object(uint8_t kind) { return Level::Instance()->mEntityManager->GetByKind(kind); }
  // A click in the middle of an object's hit area.
  bool ClickOn(const Entity& entity) {
    const Orvik::Rect& r = entity.mRect;
    return mGame.Click(static_cast<int>((r.left + r.right) / 2), static_cast<int>((r.top + r.bottom) / 2));
  }
  // A click inside the shown tip's window.
  bool ClickTip() {
    if (!Hints().mCurrent) return false;
    const Hint& hint = *Hints().mCurrent->hint;
    const float w = static_cast<float>(hint.mWidth), h = static_cast<float>(hint.mHeight);
    float x = hint.mAnchor.x, y = hint.mAnchor.y;
    x += hint.mCorner == Hint::kCornerBottomRight || hint.mCorner == Hint::kCornerTopRight ? -w / 2 : w / 2;
    y += hint.mCorner == Hint::kCornerBottomRight || hint.mCorner == Hint::kCornerBottomLeft ? -h / 2 : h / 2;
    return mGame.Click(static_cast<int>(x), static_cast<int>(y));
  }
  bool WaitForTip(const std::string& name, int cap = 10 * 60) {
    return mGame.StepUntil([&] { return Shown() == name; }, cap);
  }
  std::string ReportText() const { return mReports.Count() ? mReports.Reports()[0] : ""; }
  static Orvik::GuiElement* FarmPanelElement(const std::string& name) { return FarmPanel::Element(name); }
  // A click in the middle of a sub-panel element.
  void ClickPanel(const std::string& name) {
    const Orvik::GuiElement* e = FarmPanelElement(name);
    ASSERT_TRUE(e && e->mVisible && !e->mDisabled) << name;
    mGame.Click(static_cast<int>(e->mPos.x + (e->mHitRect.left + e->mHitRect.right) / 2),
                static_cast<int>(e->mPos.y + (e->mHitRect.top + e->mHitRect.bottom) / 2));
  }

  TestSupport::AssertionRecorder mReports;
  TestSupport::GameDriver mGame;
};

TEST_F(TutorialPlay, LevelOneFromTheWelcomeToTheLockedMoneyTip) {
  Play(1);
  ASSERT_NE(mGame.TheMain().mEducation->mEducation, nullptr);
  EXPECT_EQ(Shown(), "");
  mGame.Step(60);
  EXPECT_EQ(Shown(), "") << "the welcome waits its two seconds";
  ASSERT_TRUE(WaitForTip("Edu1Welcome", 90));
  mGame.Step(60);
  EXPECT_EQ(Tip(), 0) << "it stays until its window is clicked";
  ASSERT_TRUE(ClickTip());
  EXPECT_EQ(Tip(), 1);
  ASSERT_TRUE(WaitForTip("Edu1Garden", 60));

  // The garden selected: on to the seeds in the same frame.
  Entity* garden = Object(5);
  ASSERT_NE(garden, nullptr);
  ASSERT_TRUE(ClickOn(*garden));
  mGame.Step();
  EXPECT_EQ(Tip(), 2);
  ASSERT_TRUE(WaitForTip("Edu1Seeds", 60));
  ASSERT_TRUE(mGame.Click(240, 720));  // the first seed order
  mGame.Step();
  ASSERT_FALSE(garden->mOrders.empty()) << "the seed button took the order";
  EXPECT_EQ(Tip(), 3);
  // While the storehouse tip waits for a harvest, the rope's tip leads to
  // what the mill's worker needs.
  ASSERT_TRUE(WaitForTip("Edu1Rope", 60)) << "shown: " << Shown();
  EXPECT_EQ(Tutorial().mIGroup, Education::kRopeGroup);

  // A harvest in the storehouse, then goods on the shop's shelf.
  auto* store = dynamic_cast<EntityStorehouse*>(Object(10));
  auto* shop = dynamic_cast<EntityShop*>(Object(17));
  ASSERT_TRUE(store && shop);
  store->mCells.PutItem(84);
  ASSERT_TRUE(WaitForTip("Edu1Storehouse", 60));
  // The goods moved on to the shelf, as the storehouse window does.
  store->mCells.RemoveItem(84);
  shop->mCells.PutItem(84);
  shop->mCells.PutItem(84);
  mGame.Step();
  EXPECT_EQ(Tip(), 4);

  // The first buyer out locks the game until the tip is clicked away.
  ASSERT_TRUE(mGame.StepUntil([] { return PersManager::Instance()->mBuyersOut > 0; }, 12 * 60));
  ASSERT_TRUE(WaitForTip("Edu1Buyer", 60));
  EXPECT_TRUE(gGamePaused && gClickLocked && gSelectLocked);
  const float stood = LevelTaskInfo::Instance()->mTime;
  mGame.Step(60);
  EXPECT_EQ(LevelTaskInfo::Instance()->mTime, stood) << "the clock stands";
  ASSERT_TRUE(ClickTip());
  EXPECT_FALSE(gGamePaused);
  EXPECT_EQ(mGame.TheMain().GetGameGuiManager()->GetCurrentId(), GMT_NONE)
      << "the click was the tip's, not the storehouse's under it";
  EXPECT_EQ(Tip(), 5);

  // With money, three seconds on, the money tip locks the game in turn.
  ASSERT_TRUE(WaitForTip("Edu1Money", 5 * 60));
  EXPECT_TRUE(gGamePaused);
  const float before = LevelTaskInfo::Instance()->mTime;
  mGame.Step(120);
  EXPECT_EQ(LevelTaskInfo::Instance()->mTime, before);
  ASSERT_TRUE(ClickTip());
  EXPECT_FALSE(gGamePaused || gClickLocked || gSelectLocked);
  EXPECT_EQ(Tutorial().mGroups.at(0).done, 1) << "the last tip closed the field's group";
  mGame.Step(30);
  EXPECT_GT(LevelTaskInfo::Instance()->mTime, before);

  // The rope's tips again, then the mill's: the board, the rope bought, the
  // mill, its first order.
  ASSERT_TRUE(WaitForTip("Edu1Rope", 60)) << "shown: " << Shown();
  auto* rope = dynamic_cast<EntityRope*>(Object(TE_ROPE));
  ASSERT_TRUE(rope && !rope->mPoints.empty());
  const EntityRope::RopeTable board = rope->mPoints.front();
  ASSERT_TRUE(mGame.Click(static_cast<int>(board.x) + 37, static_cast<int>(board.y) + 45));
  ASSERT_TRUE(WaitForTip("Edu1BuyRope", 60)) << "shown: " << Shown();
  ClickPanel("TABROPE_BUY");
  mGame.Step(2);
  EXPECT_TRUE(rope->mPoints.empty()) << "the rope was bought";
  ASSERT_TRUE(WaitForTip("Edu1Mill", 60)) << "shown: " << Shown();
  Entity* mill = Object(TE_MILL);
  ASSERT_NE(mill, nullptr);
  ASSERT_TRUE(mGame.Click(static_cast<int>(mill->mRect.left) + 60, static_cast<int>(mill->mRect.top) + 100));
  ASSERT_TRUE(WaitForTip("Edu1Flour", 60)) << "shown: " << Shown();
  ClickPanel("BUILDING_TASK1");
  mGame.Step(2);
  EXPECT_FALSE(mill->mOrders.empty()) << "flour was ordered";
  EXPECT_EQ(Tutorial().mGroups.at(Education::kRopeGroup).done, 1);
  mGame.Step(30);
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(mReports.Count(), 0u) << ReportText();
}

TEST_F(TutorialPlay, LevelTwoFromThePlotForSaleToTheWell) {
  Play(2);
  auto* garden = dynamic_cast<EntityGarden*>(Object(5));
  Entity* well = Object(14);
  ASSERT_TRUE(garden && well);
  ASSERT_EQ(garden->mForSale, 1);
  ASSERT_TRUE(WaitForTip("Edu2Plot", 4 * 60));
  ASSERT_TRUE(ClickOn(*garden));
  mGame.Step();
  EXPECT_EQ(Tip(), 1);
  ASSERT_TRUE(mGame.Click(280, 723));  // buy the plot
  mGame.Step(2);
  ASSERT_EQ(garden->mForSale, 0) << "the plot was bought";
  ASSERT_TRUE(mGame.StepUntil([&] { return Tip() == 3; }, 10));
  ASSERT_TRUE(mGame.Click(250, 650));  // the gardener's tab
  mGame.Step();
  EXPECT_EQ(Tip(), 4);
  ASSERT_TRUE(mGame.Click(240, 720));  // hire him
  ASSERT_NE(garden->mWorker, nullptr);
  ASSERT_NE(garden->mWorker->mIsActive, 0) << "the gardener was hired";
  // With the money for seeds, tip 5 moves on to tip 8 in one frame.
  std::vector<int32_t> seen;
  mGame.Play([&](TestSupport::GameDriver&) {
    seen.push_back(Tip());
    return Tip() < 8;
  }, 30);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 6) + std::count(seen.begin(), seen.end(), 7), 0);
  EXPECT_EQ(Tip(), 8);

  // The well: pointed at, then selected, then a bucket ordered.
  LevelTaskInfo::Instance()->mMoney = std::max(LevelTaskInfo::Instance()->mMoney, 100);
  ASSERT_TRUE(mGame.Click(700, 300));  // nothing there: the garden is let go
  well->mOrders.clear();  // the free buckets used up
  mGame.Step(3);
  ASSERT_TRUE(WaitForTip("Edu2Well", 60)) << "tip " << Tip() << " start " << Tutorial().GetCurrentEvent()->startTime
                                         << " shown " << Shown() << " money " << LevelTaskInfo::Instance()->mMoney
                                         << " orders " << well->mOrders.size() << " selected " << well->mClicked
                                         << " paused " << gGamePaused;
  ASSERT_TRUE(ClickOn(*well));
  ASSERT_TRUE(mGame.StepUntil([&] { return Tip() == 10; }, 10));
  ASSERT_TRUE(WaitForTip("Edu2Bucket", 60));
  ASSERT_TRUE(mGame.Click(240, 720));  // a bucket of one portion
  mGame.Step(2);
  EXPECT_EQ(Tutorial().mGroups.at(0).done, 1);
  EXPECT_EQ(mReports.Count(), 0u) << ReportText();
}

// Level 2's tutorial waiting for the well to run dry (its tip held back
// while the well has buckets ordered): the mouse resting on the juice press
// or the garden brings up their hints all the same.
TEST_F(TutorialPlay, HoverHintsShowWhileLevelTwosTipWaits) {
  Play(2);
  Entity* well = Object(TE_WATERWELL);
  ASSERT_NE(well, nullptr);
  ASSERT_FALSE(well->mOrders.empty()) << "the well starts with buckets";
  Tutorial().mGroups.at(0).mILocal = 8;
  LevelTaskInfo::Instance()->mMoney = 100;  // short of the rope: no tip of its own comes
  for (uint8_t kind : {TE_JUICER, TE_GARDEN}) {
    SCOPED_TRACE("kind " + std::to_string(kind));
    const Orvik::Rect& r = Object(kind)->mRect;
    mGame.MoveMouse(static_cast<int>((r.left + r.right) / 2), static_cast<int>((r.top + r.bottom) / 2));
    ASSERT_TRUE(mGame.StepUntil(
        [&] { return Hints().mCurrent && Hints().mPriority == HintManager::kHoverPriority; }, 4 * 60))
        << "no hint while the tip waits";
    // And it stays while the mouse rests.
    const HintManager::HintEntry* shown = Hints().mCurrent;
    mGame.Step(30);
    EXPECT_EQ(Hints().mCurrent, shown) << "the hint went while the mouse rested";
    EXPECT_EQ(Tip(), 8);
    mGame.MoveMouse(600, 60);
    mGame.Step(2);
  }
  EXPECT_EQ(mReports.Count(), 0u) << ReportText();
}

// Level 2's own tips waiting for the well to run dry, with the money for
// the rope: the rope's tips lead to what the juice press's worker needs,
// its board, then its purchase.
TEST_F(TutorialPlay, LevelTwoLeadsToTheRopeWhileItsOwnTipsWait) {
  Play(2);
  ASSERT_FALSE(Object(TE_WATERWELL)->mOrders.empty()) << "the well starts with buckets";
  Tutorial().mGroups.at(0).mILocal = 8;
  LevelTaskInfo::Instance()->mMoney = 300;
  ASSERT_TRUE(WaitForTip("Edu2Rope", 4 * 60)) << "shown: " << Shown();
  auto* rope = dynamic_cast<EntityRope*>(Object(TE_ROPE));
  ASSERT_TRUE(rope && !rope->mPoints.empty());
  const EntityRope::RopeTable board = rope->mPoints.front();
  const Orvik::Vector2 pointer = Hints().mCurrent->hint->mAnchor;
  EXPECT_TRUE(pointer.x >= board.x && pointer.x <= board.x + 74.0f && pointer.y >= board.y && pointer.y <= board.y + 90.0f)
      << "points at " << pointer.x << "," << pointer.y << ", off the rope's board";
  ASSERT_TRUE(mGame.Click(static_cast<int>(board.x) + 37, static_cast<int>(board.y) + 45));
  ASSERT_TRUE(WaitForTip("Edu2BuyRope", 60)) << "shown: " << Shown();
  ClickPanel("TABROPE_BUY");
  mGame.Step(2);
  EXPECT_TRUE(rope->mPoints.empty()) << "the rope was bought";
  EXPECT_EQ(Tutorial().mGroups.at(Education::kRopeGroup).done, 1);
  EXPECT_EQ(Tip(), 8) << "the field's own tips wait on";
  EXPECT_EQ(mReports.Count(), 0u) << ReportText();
}

// Level 4 from the plot for sale to the press's worker, hired on his tab
// as the level's arrow shows: the juice tip waits for the press's own page,
// and a tip leads back there, to the press's tab while the press stays
// selected on its worker's page, to the press itself once something else
// was selected. Following it brings up the juice tip, and the order ends
// the field's tips.
class WayBackPlay : public TutorialPlay, public testing::WithParamInterface<bool> {};

TEST_P(WayBackPlay, AfterTheHireATipLeadsBackToThePressForItsJuice) {
  const bool leaves = GetParam();
  Play(4);
  auto* press = dynamic_cast<EntityBuilding*>(Object(TE_JUICER));
  ASSERT_NE(press, nullptr);
  ASSERT_TRUE(WaitForTip("Edu4Plot", 4 * 60));
  const Orvik::Rect& board = press->mBuyRect;
  ASSERT_TRUE(mGame.Click(static_cast<int>((board.left + board.right) / 2), static_cast<int>((board.top + board.bottom) / 2)));
  ASSERT_TRUE(WaitForTip("Edu4BuyPlot", 60));
  ClickPanel("TABBUILDING_BUY");
  mGame.Step(2);
  ASSERT_EQ(press->mForSale, 0) << "the plot was bought";
  LevelTaskInfo::Instance()->mMoney = 500;
  ASSERT_TRUE(mGame.Click(static_cast<int>(HintPlacement::kWorkerTab.x), static_cast<int>(HintPlacement::kWorkerTab.y)));
  mGame.Step();
  ClickPanel("CHAR_BUY");
  mGame.Step(2);
  ASSERT_TRUE(press->mWorker && press->mWorker->mIsActive) << "the worker was hired";
  ASSERT_EQ(press->mPanelTab, 1);

  if (leaves) {
    Entity* garden = Object(TE_GARDEN);
    ASSERT_TRUE(garden && ClickOn(*garden));
    mGame.Step();
    ASSERT_EQ(press->mClicked, -1) << "the press was let go";
  }
  const std::string way = leaves ? "Edu4Press" : "Edu4PressTab";
  ASSERT_TRUE(WaitForTip(way, 60)) << "shown: " << Shown();
  const Hint& tip = *Hints().mCurrent->hint;
  const Orvik::Rect window(tip.mWindowPos.x, tip.mWindowPos.y, tip.mWindowPos.x + static_cast<float>(tip.mWidth),
                           tip.mWindowPos.y + static_cast<float>(tip.mHeight));
  // The press's own tab, left of the worker's above the panel.
  const Orvik::Rect target = leaves ? press->mRect : Orvik::Rect(0.0f, 635.0f, 188.0f, 675.0f);
  EXPECT_TRUE(target.Contains(tip.mAnchor.x, tip.mAnchor.y))
      << way << " points at " << tip.mAnchor.x << "," << tip.mAnchor.y << ", off what it names";
  EXPECT_FALSE(window.left < target.right && target.left < window.right && window.top < target.bottom &&
               target.top < window.bottom)
      << way << "'s window lies over what it names";
  ASSERT_TRUE(mGame.Click(static_cast<int>(tip.mAnchor.x), static_cast<int>(tip.mAnchor.y)));
  mGame.Step();
  EXPECT_EQ(press->mPanelTab, 0) << "the press's own page";
  ASSERT_TRUE(WaitForTip("Edu4Juice", 60)) << "shown: " << Shown();
  ClickPanel("BUILDING_TASK1");
  mGame.Step(2);
  EXPECT_FALSE(press->mOrders.empty()) << "juice was ordered";
  EXPECT_EQ(Tutorial().mGroups.at(Education::kFieldGroup).done, 1);
  mGame.Step(30);
  EXPECT_EQ(Shown(), "") << "no tip is left to lead anywhere";
  EXPECT_EQ(mReports.Count(), 0u) << ReportText();
}

INSTANTIATE_TEST_SUITE_P(Level4, WayBackPlay, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "WhenThePressWasLetGo" : "WhileItStaysOnItsWorkersPage");
                         });

// Levels 3 and 21: the worker's page of a staffed object with nothing to
// do (level 3's garden, its gardener hired from the start; level 21's oil
// press, its worker hired there as the level's arrow shows): a tip points
// at the object's own tab, named as it reads, and goes once that tab is
// open.
struct HireCase {
  uint16_t level;
  uint8_t kind;
  const char* tip;
};

class HireWayBackPlay : public TutorialPlay, public testing::WithParamInterface<HireCase> {};

TEST_P(HireWayBackPlay, ATipLeadsBackToTheObjectsOwnTab) {
  const HireCase& c = GetParam();
  Play(c.level);
  LevelTaskInfo::Instance()->mMoney = 5000;
  Entity* hired = nullptr;
  for (const auto& [kind, entity] : Level::Instance()->mEntityManager->mEntities) {
    const auto* garden = dynamic_cast<const EntityGarden*>(entity);
    const auto* building = dynamic_cast<const EntityBuilding*>(entity);
    const bool forSale = (garden && garden->mForSale) || (building && building->mForSale);
    if (kind == c.kind && entity->mWorker && !forSale && !hired) hired = entity;
  }
  ASSERT_NE(hired, nullptr) << "a staffed object of kind " << int(c.kind);
  ASSERT_TRUE(ClickOn(*hired));
  mGame.Step(2);
  ASSERT_NE(hired->mClicked, -1);
  ASSERT_TRUE(mGame.Click(static_cast<int>(HintPlacement::kWorkerTab.x), static_cast<int>(HintPlacement::kWorkerTab.y)));
  mGame.Step();
  if (!hired->mWorker->mIsActive) {
    ClickPanel("CHAR_BUY");
    mGame.Step(2);
  }
  ASSERT_TRUE(hired->mWorker->mIsActive) << "the worker was hired";
  ASSERT_EQ(hired->mPanelTab, 1);
  ASSERT_TRUE(WaitForTip(c.tip, 60)) << "shown: " << Shown();
  const Hint& tip = *Hints().mCurrent->hint;
  // The object's own tab, left of the worker's above the panel.
  const Orvik::Rect tab(0.0f, 635.0f, 188.0f, 675.0f);
  EXPECT_TRUE(tab.Contains(tip.mAnchor.x, tip.mAnchor.y))
      << c.tip << " points at " << tip.mAnchor.x << "," << tip.mAnchor.y << ", off the object's tab";
  const std::u16string words = Orvik::getStringByNameAsUtf16(c.tip);
  const std::u16string name = Orvik::getStringByNameAsUtf16(dynamic_cast<EntityGarden*>(hired) ? "panel_tab_garden"
                                                                                                 : "panel_tab_building");
  EXPECT_NE(words.find(name + u" tab"), std::u16string::npos) << c.tip << " names the tab as it reads";
  ASSERT_TRUE(mGame.Click(static_cast<int>(tip.mAnchor.x), static_cast<int>(tip.mAnchor.y)));
  mGame.Step(2);
  EXPECT_EQ(hired->mPanelTab, 0) << "the object's own page";
  mGame.Step(30);
  EXPECT_NE(Shown(), c.tip) << "the tip goes once the tab is open";
  EXPECT_EQ(mReports.Count(), 0u) << ReportText();
}

INSTANTIATE_TEST_SUITE_P(Levels, HireWayBackPlay,
                         testing::Values(HireCase{3, TE_GARDEN, "Edu3GardenTab"},
                                         HireCase{21, TE_OILB, "Edu21BuildingTab"}),
                         [](const testing::TestParamInfo<HireCase>& info) {
                           return "Level" + std::to_string(info.param.level);
                         });

// Level 1 as shipped, its storehouse window opened before any harvest and
// with the first one stored: whenever the window is shaded for the tip,
// the tip is on screen over the shade, says to click it and then "+1",
// and points at the first "+1"; its click lifts shade and lock, and the
// next clicks work. Before any harvest there is no "+1" to point at: no
// note, no shade, and the window takes clicks at once.
class StoreTipPlay : public TutorialPlay, public testing::WithParamInterface<bool> {
 protected:
  StoreHouseGUI& Window() {
    return *dynamic_cast<StoreHouseGUI*>(mGame.TheMain().GetGameGuiManager()->Get(GMT_STORE_HOUSE));
  }
  bool ClickElement(const Orvik::GuiElement* e) {
    if (!e || !e->mVisible) return false;
    const bool clicked = mGame.Click(static_cast<int>(e->mPos.x + (e->mHitRect.left + e->mHitRect.right) / 2),
                                     static_cast<int>(e->mPos.y + (e->mHitRect.top + e->mHitRect.bottom) / 2));
    return clicked && mGame.Step();
  }
  // The tip shown now, drawn over whatever is under it.
  bool TipOnScreen(const std::string& name) {
    const HintManager::HintEntry* current = Hints().mCurrent;
    return current && current == Hints().GetByName(name) && HintManager::Opacity(current->wait) > 0.0f;
  }
};

TEST_P(StoreTipPlay, TheShadedWindowAlwaysShowsItsTipPointingAtPlusOne) {
  const bool afterHarvest = GetParam();
  Play(1);
  ASSERT_TRUE(WaitForTip("Edu1Welcome", 4 * 60));
  ASSERT_TRUE(ClickTip());
  ASSERT_TRUE(WaitForTip("Edu1Garden", 60));
  auto* garden = dynamic_cast<EntityGarden*>(Object(5));
  ASSERT_TRUE(ClickOn(*garden));
  ASSERT_TRUE(WaitForTip("Edu1Seeds", 60));
  ASSERT_TRUE(ClickElement(FarmPanelElement("GARDEN_TASK1")));
  ASSERT_FALSE(garden->mOrders.empty()) << "the seeds were ordered";
  auto* store = dynamic_cast<EntityStorehouse*>(Object(10));
  if (afterHarvest) {
    ASSERT_TRUE(WaitForTip("Edu1Storehouse", 120 * 60)) << "the harvest came to the storehouse";
  }
  EXPECT_EQ(!store->mCells.IsEmpty(), afterHarvest);

  // The flag opens the window.
  const Orvik::Rect& flag = store->mFlagRect;
  ASSERT_TRUE(mGame.Click(static_cast<int>((flag.left + flag.right) / 2), static_cast<int>((flag.top + flag.bottom) / 2)));
  ASSERT_EQ(mGame.TheMain().GetGameGuiManager()->GetCurrentId(), GMT_STORE_HOUSE);
  StoreHouseGUI& window = Window();
  int shaded = 0;
  int noted = 0;
  mGame.Step(20);  // the tip fades in
  mGame.Play([&](TestSupport::GameDriver&) {
    if (window.TutorialShade()) {
      ++shaded;
      EXPECT_TRUE(TipOnScreen("Edu1StoreWindow")) << "frame " << mGame.Frames() << ": shaded, tip " << Shown();
    }
    noted += TipOnScreen("Edu1StoreWindow") ? 1 : 0;
    return true;
  }, 3 * 60);
  if (!afterHarvest) {
    EXPECT_EQ(shaded, 0) << "nothing stored: no shade";
    EXPECT_EQ(noted, 0) << "nothing stored: no note pointing at an empty row";
    EXPECT_FALSE(window.TutorialLocked());
    ASSERT_TRUE(mGame.Click(760, 50));  // the buy tab
    mGame.Step();
    EXPECT_EQ(int{window.mPage}, 1) << "the buy page opened";
    EXPECT_EQ(mReports.Count(), 0u) << ReportText();
    return;
  }
  ASSERT_GT(shaded, 0) << "the window is shaded for the tip";
  EXPECT_TRUE(window.TutorialLocked()) << "its rows wait for the note";
  const Hint& tip = *Hints().mCurrent->hint;
  const Orvik::GuiElement& plusOne = *window.mOneButtons[0];
  const Orvik::Rect plus(plusOne.mPos.x + plusOne.mHitRect.left, plusOne.mPos.y + plusOne.mHitRect.top,
                         plusOne.mPos.x + plusOne.mHitRect.right, plusOne.mPos.y + plusOne.mHitRect.bottom);
  EXPECT_TRUE(plus.Contains(tip.mAnchor.x, tip.mAnchor.y))
      << "the tip points at " << tip.mAnchor.x << "," << tip.mAnchor.y << ", off the first +1";
  // What the tip reads: its own text, else its caption's string.
  std::u16string words;
  for (const auto& [item, text] : tip.mTexts)
    words += text->mText.empty() ? Orvik::getStringByNameAsUtf16(text->mCaption) : text->mText;
  EXPECT_NE(words.find(u"+1"), std::u16string::npos) << "it says to press +1";
  EXPECT_NE(words.find(u"this note"), std::u16string::npos) << "it says to click it first";

  // Its click lifts the shade and the lock, and no more comes.
  ASSERT_TRUE(ClickTip());
  mGame.Step(2);
  EXPECT_FALSE(window.TutorialShade());
  EXPECT_FALSE(window.TutorialLocked());
  mGame.Step(60);
  EXPECT_FALSE(window.TutorialShade()) << "the shade stays away";
  ASSERT_TRUE(ClickElement(window.mOneButtons[0]));
  EXPECT_TRUE(window.HasPendingSale()) << "+1 put the harvest on the shelf";
  EXPECT_EQ(mReports.Count(), 0u) << ReportText();
}

INSTANTIATE_TEST_SUITE_P(Level1, StoreTipPlay, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "WithTheHarvestStored" : "BeforeAnyHarvest");
                         });

// The task window's portraits show their buyers' hints under the mouse,
// except on a tutorial level's first play, whose tutorial keeps hints away
// while a window is up.
TEST_F(TutorialPlay, TheTaskWindowsPortraitHintsShowExceptOnATutorialLevelsFirstPlay) {
  ASSERT_TRUE(mGame.Start());
  for (const bool firstPlay : {true, false}) {
    SCOPED_TRACE(firstPlay ? "first play" : "played again");
    mGame.TheMain().mGameInfo->mLevelsCompleted = firstPlay ? 1 : 2;
    ASSERT_TRUE(Game::Instance()->StartLevelUnderTask(2));
    GameGuiManager& dialogs = *mGame.TheMain().GetGameGuiManager();
    ASSERT_EQ(dialogs.GetCurrentId(), GMT_TASK_LEVEL);
    EXPECT_EQ(mGame.TheMain().mEducation->mEducation != nullptr, firstPlay);
    mGame.Step(60);  // the window has come in
    auto& task = *dynamic_cast<TaskLevelGui*>(dialogs.Get(GMT_TASK_LEVEL));
    const LevelTaskInfo& info = *LevelTaskInfo::Instance();
    ASSERT_FALSE(info.mBuyerKinds.empty());
    const Orvik::Vector2 q = task.mWindow->mPos;
    const int32_t x = TaskLevelGui::FirstPortraitX(q.x, info.mBuyerKinds.size(), task.mPortraitWidth);
    mGame.MoveMouse(x + static_cast<int>(task.mPortraitWidth / 2), static_cast<int>(q.y) + 450);
    // Drawn, not only chosen: a hint chosen and put away in the next frame
    // never rises above no opacity.
    const bool shown = mGame.StepUntil(
        [&] { return Hints().mCurrent && HintManager::Opacity(Hints().mCurrent->wait) > 0.0f; }, 3 * 60);
    EXPECT_EQ(shown, !firstPlay) << Shown();
    mGame.MoveMouse(0, 0);
    dialogs.Show(GMT_NONE);
    mGame.Step(2);
  }
  EXPECT_EQ(mReports.Count(), 0u) << ReportText();
}

TEST_F(TutorialPlay, WithTheOptionOffNothingCountsDownOrShows) {
  Play(1);
  mGame.TheMain().mEducation->mEnabled = 0;
  const float left = Tutorial().mGroups.at(0).events[0].startTime;
  mGame.Step(6 * 60);
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(Tutorial().mGroups.at(0).events[0].startTime, left);
  mGame.TheMain().mEducation->mEnabled = 1;
  EXPECT_TRUE(WaitForTip("Edu1Welcome", 3 * 60));
}

TEST_F(TutorialPlay, LevelOneSavedInACountdownAndContinuedSavesTheSameBytes) {
  Play(1);
  gUsersLoaded = true;
  Profile& profile = mGame.TheProfile();
  profile.mUserId = 4;
  mGame.Step(50);
  const float left = Tutorial().mGroups.at(0).events[0].startTime;
  ASSERT_GT(left, 0.0f);
  ASSERT_LT(left, 2.0f);
  ASSERT_TRUE(profile.SaveLevel());
  auto read = [&] {
    std::ifstream in(profile.GetSlotFileName(Profile::kLevel, profile.mUserId), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  };
  Bytes first = read();
  profile.mLevelIndex = 0;
  ASSERT_TRUE(profile.LoadLevel());
  ASSERT_NE(mGame.TheMain().mEducation->mEducation, nullptr);
  EXPECT_EQ(Tutorial().mGroups.at(0).events[0].startTime, left) << "the countdown goes on from where it was";
  ASSERT_TRUE(profile.SaveLevel());
  Bytes second = read();
  // The seller's and the characters' animations start again when a level
  // is continued: their play times are the one thing that may differ.
  std::vector<std::string> playing;
  if (auto* shop = dynamic_cast<EntityShop*>(Object(17))) playing.push_back(shop->GetSellerAnimation());
  for (const auto& pers : Level::Instance()->mPersManager->mPersList) playing.emplace_back(pers->CurrentAnimation());
  for (const std::string& current : playing) {
    if (current.empty()) continue;
    Bytes name(50, 0);
    std::copy(current.begin(), current.end(), name.begin());
    for (auto at = std::search(second.begin(), second.end(), name.begin(), name.end()); at != second.end();
         at = std::search(at + 1, second.end(), name.begin(), name.end())) {
      const auto played = static_cast<std::size_t>(at - second.begin()) + 50 + 8;
      if (played + 4 <= first.size() && played + 4 <= second.size())
        std::copy(second.begin() + played, second.begin() + played + 4, first.begin() + played);
    }
  }
  EXPECT_EQ(first, second);
  EXPECT_EQ(mReports.Count(), 0u) << ReportText();
}

}  // namespace
