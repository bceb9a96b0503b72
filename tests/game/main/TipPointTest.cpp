// Every pointer the game shows lies on what it names, in the real game over
// the demo data, with the elements where the level shows them: the hint
// arrows that send the player to hire a worker or order a bucket (on every
// campaign level that has them), and every tip of the tutorials (on its
// level, at the field object, HUD button or window element its text
// names; a note that names nothing, or one the level points at a
// character, lies on the screen); the tips that hid what stands beside
// what they name leave it in sight, and no tip hides a tab's label, a
// sale sign or the HUD's figures; a tip names a building and a tab as the
// game shows them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/gui/GuiButton.h"
#include "engine/gui/GuiContainer.h"
#include "engine/gui/GuiElement.h"
#include "engine/gui/GuiText.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/render/Bone.h"
#include "engine/render/Skeleton.h"
#include "engine/script/LocaleManager.h"
#include "game/entity/EntityBuilding.h"
#include "game/entity/EntityGarden.h"
#include "game/entity/EntityManager.h"
#include "game/entity/EntityRope.h"
#include "game/entity/EntityShop.h"
#include "game/entity/EntityStorehouse.h"
#include "game/entity/EntityWaterwell.h"
#include "game/entity/FarmPanel.h"
#include "game/game/AniMeshContainer.h"
#include "game/game/FieldGrid.h"
#include "game/game/GameField.h"
#include "game/game/Level.h"
#include "game/game/LevelTaskInfo.h"
#include "game/gui/Education.h"
#include "game/gui/GameGuiManager.h"
#include "game/gui/GamePanel.h"
#include "game/gui/StoreHouseGUI.h"
#include "game/main/Main.h"
#include "game/map/Map.h"
#include "game/map/MapShopGui.h"
#include "game/pers/Pers.h"
#include "game/pers/PersAnimation.h"
#include "game/pers/PersManager.h"
#include "game/pers/PersRunBuyer.h"
#include "game/records/GameInfo.h"
#include "game/records/TypeEntity.h"
#include "game/util/Hint.h"
#include "game/util/HintManager.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/GameDriver.h"
#include "tests/support/PlayerView.h"
#include "tests/support/ScreenLayout.h"

namespace {

constexpr int kLevels = 67;
// Where the hint arrow's tip stands from the corner it is drawn at.
const Orvik::Vector2 kArrowTip(118.0f, 177.0f);

std::string Show(const Orvik::Rect& r) {
  return "(" + std::to_string(static_cast<int>(r.left)) + "," + std::to_string(static_cast<int>(r.top)) + ")-(" +
         std::to_string(static_cast<int>(r.right)) + "," + std::to_string(static_cast<int>(r.bottom)) + ")";
}
std::string Show(const Orvik::Vector2& p) {
  return "(" + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)) + ")";
}

// An element's area on screen: a button's hit area, a text's box.
Orvik::Rect Area(const Orvik::GuiElement& e) {
  if (const auto* text = dynamic_cast<const Orvik::GuiText*>(&e))
    return Orvik::Rect(e.mPos.x + text->mArea.left, e.mPos.y + text->mArea.top, e.mPos.x + text->mArea.right,
                       e.mPos.y + text->mArea.bottom);
  return Orvik::Rect(e.mPos.x + e.mHitRect.left, e.mPos.y + e.mHitRect.top, e.mPos.x + e.mHitRect.right,
                     e.mPos.y + e.mHitRect.bottom);
}

class TipPoints : public testing::Test {
 protected:
  // Level number as a player plays it again: no tutorial, its task closed.
  void StartLevel(uint16_t number) {
    mGame.TheMain().mGameInfo->mLevelsCompleted = kLevels;
    ASSERT_TRUE(mGame.StartLevel(number)) << "level " << number;
    mGame.TheMain().GetGameGuiManager()->Show(GMT_NONE);
    mGame.Step(2);
  }
  static Level& TheLevel() { return *Level::Instance(); }
  static Entity* Object(uint8_t kind) { return TheLevel().mEntityManager->GetByKind(kind); }
  static std::vector<Entity*> Objects() {
    std::vector<Entity*> all;
    for (const auto& [kind, entity] : TheLevel().mEntityManager->mEntities) all.push_back(entity);
    return all;
  }

  // Selects an object with a click on its picture, at a point where it is
  // the one the click reaches.
  bool Select(Entity& entity) {
    const Orvik::Rect r = entity.mRect;
    for (float fy : {0.5f, 0.7f, 0.3f, 0.85f})
      for (float fx : {0.5f, 0.3f, 0.7f, 0.15f, 0.85f}) {
        mGame.Click(static_cast<int>(r.left + r.Width() * fx), static_cast<int>(r.top + r.Height() * fy));
        mGame.Step();
        if (TheLevel().mSelected == &entity) return true;
      }
    return false;
  }
  // A click on a tab's label above the sub-panel: 0 the object's, 1 its
  // worker's.
  bool OpenTab(int tab) {
    const Orvik::GuiElement* label = FarmPanel::Element(tab == 0 ? "PANEL_TAB_OBJECT" : "PANEL_TAB_CHARACTER");
    if (!label) return false;
    const Orvik::Rect r = Area(*label);
    mGame.Click(static_cast<int>((r.left + r.right) / 2), static_cast<int>((r.top + r.bottom) / 2));
    mGame.MoveMouse(1000, 740);
    mGame.Step(2);
    return true;
  }
  // The sub-panel element, shown; an empty rect when it is not.
  static Orvik::Rect PanelArea(const std::string& name) {
    const Orvik::GuiElement* e = FarmPanel::Element(name);
    return e && e->mVisible ? Area(*e) : Orvik::Rect();
  }
  // Where the arrow was drawn in the last frame, as its tip; nowhere when
  // it was not drawn.
  Orvik::Vector2 ArrowTipDrawn(AniMeshContainer* arrow) {
    if (!arrow) return {};
    const Orvik::Vector2 nowhere(-1000.0f, -1000.0f);
    arrow->mDrawnAt = nowhere;
    mGame.Step();
    return arrow->mDrawnAt == nowhere ? Orvik::Vector2(-1.0f, -1.0f) : arrow->mDrawnAt + kArrowTip;
  }

  TestSupport::AssertionRecorder mReports;
  TestSupport::GameDriver mGame;
};

// ---- the hint arrows ----

struct LevelRange {
  int first, last;
};

class HintArrowPoints : public TipPoints, public testing::WithParamInterface<LevelRange> {};

TEST_P(HintArrowPoints, EveryHireAndBucketArrowPointsAtItsButton) {
  ASSERT_TRUE(mGame.Start());
  int checked = 0;
  for (int number = GetParam().first; number <= GetParam().last; ++number) {
    StartLevel(static_cast<uint16_t>(number));
    const std::string where = "level " + std::to_string(number) + ": ";
    for (Entity* entity : Objects()) {
      auto* garden = dynamic_cast<EntityGarden*>(entity);
      auto* building = dynamic_cast<EntityBuilding*>(entity);
      auto* well = dynamic_cast<EntityWaterwell*>(entity);
      AniMeshContainer* arrow = nullptr;
      if (garden && !garden->mForSale && !garden->HasGardener()) arrow = garden->mHintArrow;
      if (building && !building->mForSale && !(building->mWorker && building->mWorker->mIsActive))
        arrow = building->mHintArrow;
      if (well) {
        // The free buckets used up: the well asks for one.
        well->mOrders.clear();
        const Orvik::Vector2 over = ArrowTipDrawn(well->mHintArrow);
        EXPECT_TRUE(well->mRect.Contains(over.x, over.y))
            << where << "the well's arrow points at " << Show(over) << ", off the well " << Show(well->mRect);
        arrow = well->mHintArrow;
      }
      if (!arrow) continue;
      ASSERT_TRUE(Select(*entity)) << where << "kind " << int(entity->mTypeCode) << " could not be selected";
      if (well) {
        const Orvik::Vector2 tip = ArrowTipDrawn(arrow);
        const Orvik::Rect bucket = PanelArea("WAT_TASK1");
        EXPECT_TRUE(bucket.Contains(tip.x, tip.y))
            << where << "the bucket arrow points at " << Show(tip) << ", off the bucket button " << Show(bucket);
      } else {
        ASSERT_TRUE(OpenTab(0));
        const Orvik::Vector2 atTab = ArrowTipDrawn(arrow);
        const Orvik::GuiElement* label = FarmPanel::Element("PANEL_TAB_CHARACTER");
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(Area(*label).Contains(atTab.x, atTab.y))
            << where << "kind " << int(entity->mTypeCode) << "'s arrow points at " << Show(atTab)
            << ", off the worker's tab " << Show(Area(*label));
        ASSERT_TRUE(OpenTab(1));
        const Orvik::Vector2 atHire = ArrowTipDrawn(arrow);
        const Orvik::Rect hire = PanelArea("CHAR_BUY");
        EXPECT_TRUE(hire.Contains(atHire.x, atHire.y))
            << where << "kind " << int(entity->mTypeCode) << "'s arrow points at " << Show(atHire)
            << ", off the hire button " << Show(hire);
      }
      ++checked;
      mGame.Click(1000, 200);  // nothing there: the object is let go
      mGame.Step(2);
    }
  }
  EXPECT_GT(checked, 0);
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

INSTANTIATE_TEST_SUITE_P(Levels, HintArrowPoints,
                         testing::Values(LevelRange{1, 17}, LevelRange{18, 34}, LevelRange{35, 51},
                                         LevelRange{52, kLevels}),
                         [](const testing::TestParamInfo<LevelRange>& info) {
                           return "Levels" + std::to_string(info.param.first) + "To" +
                                  std::to_string(info.param.last);
                         });

// ---- the tutorials' tips ----

// What a tip's text names, and so where its point must lie.
enum class Named {
  Nothing,      // a note: it lies on the screen
  Object,       // a field object of the kind
  RopeBoard,    // the board of the level's first rope point for sale
  RopeRun,      // the climbing column under that board
  PanelButton,  // an element of the sub-panel of the selected kind, on a tab
  Money,        // the HUD's money
  WindowOne,    // the storehouse window's first "+1" on a page
  WindowBuyTab  // the storehouse window's buy tab
};

struct TipTarget {
  const char* tip;
  Named named;
  uint8_t kind = 0;
  int tab = 0;
  const char* element = "";
};

struct TutorialLevel {
  int level;
  // The tips that can be looked at on the level as it starts, then those
  // that need its plot bought first (none when it has no plot to buy).
  std::vector<TipTarget> atStart;
  uint8_t plotKind;
  const char* buyButton;
  std::vector<TipTarget> afterPlot;
};

void PrintTo(const TutorialLevel& c, std::ostream* os) { *os << "level " << c.level; }

const TutorialLevel kTutorials[] = {
    {1,
     {{"Edu1Welcome", Named::Nothing},
      {"Edu1Garden", Named::Object, TE_GARDEN},
      {"Edu1Seeds", Named::PanelButton, TE_GARDEN, 0, "GARDEN_TASK1"},
      {"Edu1Storehouse", Named::Object, TE_STOREHOUSE},
      {"Edu1Buyer", Named::Nothing},
      {"Edu1Money", Named::Money},
      {"Edu1StoreWindow", Named::WindowOne, 0, 0},
      {"Edu1Rope", Named::RopeBoard},
      {"Edu1BuyRope", Named::PanelButton, TE_ROPE, 0, "TABROPE_BUY"},
      {"Edu1Mill", Named::Object, TE_MILL},
      {"Edu1Flour", Named::PanelButton, TE_MILL, 0, "BUILDING_TASK1"}},
     0,
     "",
     {}},
    {2,
     {{"Edu2Plot", Named::Object, TE_GARDEN}, {"Edu2BuyPlot", Named::PanelButton, TE_GARDEN, 0, "TABGARDEN_BUY"}},
     TE_GARDEN,
     "TABGARDEN_BUY",
     {{"Edu2Garden", Named::Object, TE_GARDEN},
      {"Edu2GardenerTab", Named::PanelButton, TE_GARDEN, 0, "PANEL_TAB_CHARACTER"},
      {"Edu2HireGardener", Named::PanelButton, TE_GARDEN, 1, "CHAR_BUY"},
      {"Edu2NoMoney", Named::Object, TE_SHOP},
      {"Edu2WaitMoney", Named::Money},
      {"Edu2SeedsNow", Named::Object, TE_GARDEN},
      {"Edu2Well", Named::Object, TE_WATERWELL},
      {"Edu2WellAgain", Named::Object, TE_WATERWELL},
      {"Edu2Bucket", Named::PanelButton, TE_WATERWELL, 0, "WAT_TASK1"},
      {"Edu2Rope", Named::RopeBoard},
      {"Edu2BuyRope", Named::PanelButton, TE_ROPE, 0, "TABROPE_BUY"}}},
    {3,
     {{"Edu3Rope", Named::RopeBoard},
      {"Edu3BuyRope", Named::PanelButton, TE_ROPE, 0, "TABROPE_BUY"},
      {"Edu3RopeDone", Named::RopeRun},
      // Pointed at the thief out on the field by the level (the tutorial's
      // own cases).
      {"Edu3Thief", Named::Nothing},
      {"Edu3GardenTab", Named::PanelButton, TE_GARDEN, 1, "PANEL_TAB_OBJECT"}},
     0,
     "",
     {}},
    {4,
     {{"Edu4Plot", Named::Object, TE_JUICER}, {"Edu4BuyPlot", Named::PanelButton, TE_JUICER, 0, "TABBUILDING_BUY"}},
     TE_JUICER,
     "TABBUILDING_BUY",
     {{"Edu4Juice", Named::PanelButton, TE_JUICER, 0, "BUILDING_TASK1"},
      {"Edu4Press", Named::Object, TE_JUICER},
      {"Edu4PressTab", Named::PanelButton, TE_JUICER, 1, "PANEL_TAB_OBJECT"}}},
    // Pointed at the sleeper where he stops by the level.
    {8, {{"Edu8Sleeper", Named::Nothing}}, 0, "", {}},
    {21,
     {{"Edu21Offer", Named::Object, TE_STOREHOUSE},
      {"Edu21Open", Named::Object, TE_STOREHOUSE},
      {"Edu21BuyPage", Named::WindowBuyTab},
      {"Edu21Buy", Named::WindowOne, 0, 1},
      {"Edu21GardenTab", Named::PanelButton, TE_GARDEN, 1, "PANEL_TAB_OBJECT"},
      {"Edu21BuildingTab", Named::PanelButton, TE_OILB, 1, "PANEL_TAB_OBJECT"}},
     0,
     "",
     {}},
};

class TutorialTipPoints : public TipPoints, public testing::WithParamInterface<TutorialLevel> {
 protected:
  // Where a tip's point must lie, in the level as it is now; the screen
  // for a note. Opens what the element needs (a selection, a tab, the
  // storehouse window) and leaves it so.
  Orvik::Rect TargetArea(const TipTarget& t) {
    switch (t.named) {
      case Named::Nothing:
        return Orvik::Rect(0.0f, 0.0f, 1024.0f, 768.0f);
      case Named::Object:
        return Object(t.kind) ? Object(t.kind)->mRect : Orvik::Rect();
      case Named::RopeBoard:
      case Named::RopeRun: {
        auto* rope = dynamic_cast<EntityRope*>(Object(TE_ROPE));
        if (!rope || rope->mPoints.empty()) return {};
        const EntityRope::RopeTable& point = rope->mPoints.front();
        if (t.named == Named::RopeBoard) return Orvik::Rect(point.x, point.y, point.x + 74.0f, point.y + 90.0f);
        int32_t column = 0;
        int32_t top = 0;
        EntityRope::PointCell(point, column, top);
        int32_t bottom = top;
        while (bottom + 1 < kFieldRows && TheLevel().mField->mObjects[CellIndex(column, bottom + 1)] == 1) ++bottom;
        return Orvik::Rect(static_cast<float>(column * kCellWidth), static_cast<float>(top * kCellHeight + kFieldTop),
                           static_cast<float>((column + 1) * kCellWidth),
                           static_cast<float>((bottom + 1) * kCellHeight + kFieldTop));
      }
      case Named::PanelButton: {
        Entity* entity = Object(t.kind);
        if (!entity) return {};
        if (t.kind == TE_ROPE) {
          auto* rope = dynamic_cast<EntityRope*>(entity);
          if (!rope || rope->mPoints.empty()) return {};
          const EntityRope::RopeTable& point = rope->mPoints.front();
          mGame.Click(static_cast<int>(point.x) + 37, static_cast<int>(point.y) + 45);
          mGame.Step(2);
        } else {
          mGame.Click(1000, 200);  // nothing there: whatever was selected is let go
          mGame.Step(2);
          if (!Select(*entity)) return {};
        }
        if (t.kind == TE_WATERWELL) return PanelArea(t.element);
        OpenTab(t.tab);
        const Orvik::GuiElement* e = FarmPanel::Element(t.element);
        return e ? Area(*e) : Orvik::Rect();
      }
      case Named::Money: {
        const GamePanel* hud = GamePanel::Instance();
        const Orvik::GuiElement* money = hud && !hud->mTopInfo.empty() ? hud->mTopInfo[0]->GetByName("Money_Text") : nullptr;
        return money ? Area(*money) : Orvik::Rect();
      }
      case Named::WindowOne:
      case Named::WindowBuyTab: {
        StoreHouseGUI& window = Window();
        if (t.named == Named::WindowBuyTab)
          return Orvik::Rect(StoreHouseGUI::kBuyTabLeft, StoreHouseGUI::kTabTop, StoreHouseGUI::kBuyTabRight,
                             StoreHouseGUI::kTabBottom);
        if (window.mPage != t.tab) {
          mGame.Click(t.tab == 1 ? 760 : 260, 50);
          mGame.Step(3);
        }
        return window.mOneButtons[0] && window.mOneButtons[0]->mVisible ? Area(*window.mOneButtons[0])
                                                                        : Orvik::Rect();
      }
    }
    return {};
  }
  // The storehouse window open on the level, a good stored so that its
  // rows show.
  StoreHouseGUI& Window() {
    GameGuiManager& dialogs = *mGame.TheMain().GetGameGuiManager();
    auto& window = *dynamic_cast<StoreHouseGUI*>(dialogs.Get(GMT_STORE_HOUSE));
    if (dialogs.GetCurrentId() != GMT_STORE_HOUSE) {
      auto& house = *dynamic_cast<EntityStorehouse*>(Object(TE_STOREHOUSE));
      if (house.mCells.IsEmpty()) house.mCells.PutItem(84);
      const Orvik::Rect& flag = house.mFlagRect;
      mGame.Click(static_cast<int>((flag.left + flag.right) / 2), static_cast<int>((flag.top + flag.bottom) / 2));
      mGame.Step(10);
    }
    return window;
  }
  void CloseWindow() {
    mGame.TheMain().GetGameGuiManager()->Show(GMT_NONE);
    mGame.Step(2);
  }
  void Check(const Education& tutorial, const TipTarget& t) {
    const EducationEvent* tip = nullptr;
    for (const auto& [number, group] : tutorial.mGroups)
      for (const EducationEvent& event : group.events)
        if (event.hintName == t.tip) tip = &event;
    ASSERT_NE(tip, nullptr) << t.tip << " is not in the tutorial";
    const bool window = t.named == Named::WindowOne || t.named == Named::WindowBuyTab;
    if (!window) CloseWindow();
    const Orvik::Rect area = TargetArea(t);
    EXPECT_TRUE(area.Width() > 0.0f && area.Contains(tip->hintPos.x, tip->hintPos.y))
        << "level " << GetParam().level << ": " << t.tip << " points at " << Show(tip->hintPos) << ", off "
        << (t.element[0] ? t.element : "what it names") << " " << Show(area);
    ++mChecked;
  }

  // The level's plot bought, and built.
  void BuyPlot(const TutorialLevel& c) {
    CloseWindow();
    ASSERT_TRUE(Select(*Object(c.plotKind)));
    OpenTab(0);
    const Orvik::Rect buy = PanelArea(c.buyButton);
    mGame.Click(static_cast<int>((buy.left + buy.right) / 2), static_cast<int>((buy.top + buy.bottom) / 2));
    mGame.Step(10 * 60);  // built
  }

  int mChecked = 0;
};

TEST_P(TutorialTipPoints, EachTipPointsAtWhatItNames) {
  const TutorialLevel& c = GetParam();
  ASSERT_TRUE(mGame.Start());
  StartLevel(static_cast<uint16_t>(c.level));
  Education tutorial("Education" + std::to_string(c.level) + ".lua");
  tutorial.Load();
  for (const TipTarget& t : c.atStart) Check(tutorial, t);
  if (c.plotKind != 0) BuyPlot(c);
  for (const TipTarget& t : c.afterPlot) Check(tutorial, t);
  // Every tip of the file was looked at.
  std::size_t tips = 0;
  for (const auto& [number, group] : tutorial.mGroups) tips += group.events.size();
  EXPECT_EQ(static_cast<std::size_t>(mChecked), tips);
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

INSTANTIATE_TEST_SUITE_P(Tutorials, TutorialTipPoints, testing::ValuesIn(kTutorials),
                         [](const testing::TestParamInfo<TutorialLevel>& info) {
                           return "Level" + std::to_string(info.param.level);
                         });

// The tips that hid what stands beside the thing they name: where the
// tutorial files place them, their windows leave those objects whole in
// sight (level 1's buyer note the storehouse and the shop, level 2's well
// and rope tips the juice press).
struct KeptInSight {
  int level;
  std::vector<std::pair<const char*, std::vector<uint8_t>>> tips;
};

void PrintTo(const KeptInSight& c, std::ostream* os) { *os << "level " << c.level; }

class TipsLeaveInSight : public TipPoints, public testing::WithParamInterface<KeptInSight> {};

TEST_P(TipsLeaveInSight, WhatStandsBesideWhatTheyName) {
  const KeptInSight& c = GetParam();
  ASSERT_TRUE(mGame.Start());
  StartLevel(static_cast<uint16_t>(c.level));
  Education tutorial("Education" + std::to_string(c.level) + ".lua");
  tutorial.Load();
  HintManager& hints = *mGame.TheMain().mHintManager;
  for (const auto& [name, kinds] : c.tips) {
    const EducationEvent* tip = nullptr;
    for (const auto& [number, group] : tutorial.mGroups)
      for (const EducationEvent& event : group.events)
        if (event.hintName == name) tip = &event;
    ASSERT_NE(tip, nullptr) << name;
    const HintManager::HintEntry* entry = hints.GetByName(name);
    ASSERT_NE(entry, nullptr) << name;
    const Orvik::Rect window = entry->hint->WindowAt(tip->hintPos);
    for (uint8_t kind : kinds) {
      Entity* object = Object(kind);
      ASSERT_NE(object, nullptr) << "kind " << int(kind);
      for (const auto& [part, area] : TestSupport::PlayerView::AreasOf(*object))
        EXPECT_FALSE(window.left < area.right && area.left < window.right && window.top < area.bottom &&
                     area.top < window.bottom)
            << name << "'s window " << Show(window) << " lies over kind " << int(kind) << " " << Show(area);
    }
  }
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

INSTANTIATE_TEST_SUITE_P(Tutorials, TipsLeaveInSight,
                         testing::Values(KeptInSight{1, {{"Edu1Buyer", {TE_STOREHOUSE, TE_SHOP}}}},
                                         KeptInSight{2,
                                                     {{"Edu2Well", {TE_JUICER}},
                                                      {"Edu2WellAgain", {TE_JUICER}},
                                                      {"Edu2Rope", {TE_JUICER, TE_STOREHOUSE}}}}),
                         [](const testing::TestParamInfo<KeptInSight>& info) {
                           return "Level" + std::to_string(info.param.level);
                         });

// No tip's window, where its file places it, runs off the screen or hides
// what the player reads while it can show: a tab's label above the
// sub-panel (on any page the level's gardens and buildings show), a sale
// sign as it is drawn on the field, or the HUD's figures at the top. Every
// tip of each tutorial: those of the level as it starts against what
// stands then, those that need its plot bought against what stands once it
// is.
class TipsLeaveLabels : public TutorialTipPoints {
 protected:
  using Kept = std::vector<std::pair<std::string, Orvik::Rect>>;

  // The boards of the plots for sale, where SaleBoard puts them: at the
  // whole pixel under the board's corner.
  static Kept SaleSigns() {
    Kept signs;
    for (Entity* entity : Objects()) {
      const Orvik::AnimatedSprite* board = nullptr;
      Orvik::Vector2 at;
      if (auto* building = dynamic_cast<EntityBuilding*>(entity); building && building->mForSale) {
        board = building->mBoard;
        at = building->mPos + building->mBoardPos;
      } else if (auto* garden = dynamic_cast<EntityGarden*>(entity); garden && garden->mForSale) {
        board = garden->mBoard;
        at = Orvik::Vector2(std::trunc(garden->mPos.x + garden->mBoardOffset.x),
                            std::trunc(garden->mPos.y + garden->mBoardOffset.y));
      }
      if (!board || board->mFrames.empty()) continue;
      const Orvik::Rect& sign = board->mFrames[0];
      const auto x = static_cast<float>(static_cast<int>(at.x));
      const auto y = static_cast<float>(static_cast<int>(at.y));
      signs.emplace_back("kind " + std::to_string(int(entity->mTypeCode)) + "'s sale sign",
                         Orvik::Rect(x, y, x + sign.Width(), y + sign.Height()));
    }
    return signs;
  }
  // The labels' glyphs on the first page of every garden and building that
  // shows its tabs, each place once.
  Kept TabLabels() {
    Kept labels;
    for (Entity* entity : Objects()) {
      if (!dynamic_cast<EntityGarden*>(entity) && !dynamic_cast<EntityBuilding*>(entity)) continue;
      CloseWindow();
      mGame.Click(1000, 200);  // nothing there: whatever was selected is let go
      mGame.Step(2);
      if (!Select(*entity)) continue;
      OpenTab(0);
      const TestSupport::PlayerView view(mGame);
      for (const char* name : {"PANEL_TAB_OBJECT", "PANEL_TAB_CHARACTER"}) {
        const auto* label = dynamic_cast<const Orvik::GuiText*>(view.Shown(name));
        if (!label) continue;
        const Orvik::Rect glyphs = TestSupport::GlyphBounds(*label);
        const std::string what = "kind " + std::to_string(int(entity->mTypeCode)) + "'s tab label " + name;
        const bool known =
            std::any_of(labels.begin(), labels.end(), [&](const auto& kept) { return kept.second == glyphs; });
        if (!glyphs.IsEmpty() && !known) labels.emplace_back(what, glyphs);
      }
    }
    mGame.Click(1000, 200);
    mGame.Step(2);
    return labels;
  }
  // The goal table, the top block with the money and the clock, and the
  // buyers' portraits: the HUD over the field but its strip at the bottom.
  Kept HudFigures() {
    Kept figures;
    for (const Orvik::Rect& area : TestSupport::HudAreas(mGame))
      if (area.top < 600.0f) figures.emplace_back("the HUD's figures", area);
    return figures;
  }
  void ExpectClear(const Education& tutorial, const char* name, const Kept& kept) {
    const EducationEvent* tip = nullptr;
    for (const auto& [number, group] : tutorial.mGroups)
      for (const EducationEvent& event : group.events)
        if (event.hintName == name) tip = &event;
    ASSERT_NE(tip, nullptr) << name;
    const HintManager::HintEntry* entry = mGame.TheMain().mHintManager->GetByName(name);
    ASSERT_NE(entry, nullptr) << name;
    const Orvik::Rect window = entry->hint->WindowAt(tip->hintPos);
    EXPECT_TRUE(window.left >= 0.0f && window.top >= 0.0f && window.right <= 1024.0f && window.bottom <= 768.0f)
        << "level " << GetParam().level << ": " << name << "'s window " << Show(window) << " runs off the screen";
    for (const auto& [what, area] : kept)
      EXPECT_FALSE(window.left < area.right && area.left < window.right && window.top < area.bottom &&
                   area.top < window.bottom)
          << "level " << GetParam().level << ": " << name << "'s window " << Show(window) << " hides " << what
          << " " << Show(area);
    ++mChecked;
  }
  Kept Standing() {
    Kept kept = TabLabels();
    const Kept signs = SaleSigns();
    const Kept figures = HudFigures();
    kept.insert(kept.end(), signs.begin(), signs.end());
    kept.insert(kept.end(), figures.begin(), figures.end());
    return kept;
  }
};

TEST_P(TipsLeaveLabels, AndSaleSignsInSight) {
  const TutorialLevel& c = GetParam();
  ASSERT_TRUE(mGame.Start());
  StartLevel(static_cast<uint16_t>(c.level));
  Education tutorial("Education" + std::to_string(c.level) + ".lua");
  tutorial.Load();
  const Kept atStart = Standing();
  ASSERT_TRUE(std::any_of(atStart.begin(), atStart.end(),
                          [](const auto& kept) { return kept.first.find("tab label") != std::string::npos; }));
  if (c.plotKind != 0) {
    EXPECT_FALSE(SaleSigns().empty()) << "the level's plot for sale";
  }
  for (const TipTarget& t : c.atStart) ExpectClear(tutorial, t.tip, atStart);
  if (c.plotKind != 0) {
    BuyPlot(c);
    const Kept afterPlot = Standing();
    for (const TipTarget& t : c.afterPlot) ExpectClear(tutorial, t.tip, afterPlot);
  }
  std::size_t tips = 0;
  for (const auto& [number, group] : tutorial.mGroups) tips += group.events.size();
  EXPECT_EQ(static_cast<std::size_t>(mChecked), tips);
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

INSTANTIATE_TEST_SUITE_P(Tutorials, TipsLeaveLabels, testing::ValuesIn(kTutorials),
                         [](const testing::TestParamInfo<TutorialLevel>& info) {
                           return "Level" + std::to_string(info.param.level);
                         });

// A tip names a building as its sale sign, its page and its hover hint do
// (the sign's words are drawn from its "mht_" string), and a tab as its
// label reads: a player looks for the words the tip gives.
struct ShownName {
  const char* tip;
  const char* key;  // the string the game shows it by
};

const ShownName kShownNames[] = {
    {"Edu1Rope", "mht_mill"},          {"Edu1Mill", "mht_mill"},
    {"Edu2Rope", "mht_juicer"},        {"Edu4Plot", "mht_juicer"},
    {"Edu4BuyPlot", "mht_juicer"},     {"Edu4Press", "mht_juicer"},
    {"Edu2GardenerTab", "panel_tab_gardener"}, {"Edu4PressTab", "panel_tab_building"},
    {"Edu3GardenTab", "panel_tab_garden"},     {"Edu21GardenTab", "panel_tab_garden"},
    {"Edu21BuildingTab", "panel_tab_building"},
};

std::string Lowered(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) out += c < 128 ? static_cast<char>(std::tolower(static_cast<int>(c))) : '?';
  return out;
}

TEST(TipWords, NameWhatTheGameShows) {
  TestSupport::AssertionRecorder reports;
  TestSupport::GameDriver game;
  ASSERT_TRUE(game.Start());
  for (const ShownName& named : kShownNames) {
    const std::string words = Lowered(Orvik::getStringByNameAsUtf16(named.tip));
    const std::string shown = Lowered(Orvik::getStringByNameAsUtf16(named.key));
    ASSERT_FALSE(shown.empty()) << named.key;
    EXPECT_NE(words.find(shown), std::string::npos) << named.tip << " \"" << words << "\" does not say \"" << shown << "\"";
  }
  // Every tip that sends the player to a tab names it as one of the
  // labels reads, in its letters.
  const std::vector<std::u16string> labels = {
      Orvik::getStringByNameAsUtf16("panel_tab_garden"), Orvik::getStringByNameAsUtf16("panel_tab_gardener"),
      Orvik::getStringByNameAsUtf16("panel_tab_building"), Orvik::getStringByNameAsUtf16("panel_tab_worker")};
  int tabs = 0;
  for (int level : {1, 2, 3, 4, 8, 21}) {
    Education tutorial("Education" + std::to_string(level) + ".lua");
    tutorial.Load();
    for (const auto& [number, group] : tutorial.mGroups)
      for (const EducationEvent& tip : group.events) {
        const std::u16string words = Orvik::getStringByNameAsUtf16(tip.hintName);
        if (Lowered(words).find(" tab") == std::string::npos) continue;
        ++tabs;
        bool named = false;
        for (const std::u16string& label : labels) named = named || words.find(label + u" tab") != std::u16string::npos;
        EXPECT_TRUE(named) << "level " << level << ": " << tip.hintName << " \"" << Lowered(words)
                           << "\" names no tab as its label reads";
      }
  }
  EXPECT_GE(tabs, 2);
  EXPECT_EQ(reports.Count(), 0u) << (reports.Count() ? reports.Reports()[0] : "");
}

// Every tip's words fit its window where its file places it, at its font:
// the windows made narrow to keep clear of the field's objects too.
class TipWordsFit : public TipPoints, public testing::WithParamInterface<int> {};

TEST_P(TipWordsFit, InTheirWindows) {
  const int level = GetParam();
  ASSERT_TRUE(mGame.Start());
  StartLevel(static_cast<uint16_t>(level));
  Education tutorial("Education" + std::to_string(level) + ".lua");
  tutorial.Load();
  HintManager& hints = *mGame.TheMain().mHintManager;
  for (const auto& [number, group] : tutorial.mGroups) {
    for (const EducationEvent& tip : group.events) {
      SCOPED_TRACE(tip.hintName);
      const HintManager::HintEntry* entry = hints.GetByName(tip.hintName);
      ASSERT_NE(entry, nullptr);
      ASSERT_TRUE(mGame.StepUntil(
          [&] {
            hints.Show(tip.hintName, HintManager::kTipPriority, tip.hintPos);
            return hints.mCurrent == entry && HintManager::Opacity(entry->wait) >= 1.0f;
          },
          5 * 60));
      for (const std::string& fault : TestSupport::LayoutFaults(mGame))
        if (fault.rfind("hint " + tip.hintName + ":", 0) == 0) ADD_FAILURE() << fault;
      hints.HideCurrent();
      mGame.Step(2);
    }
  }
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

INSTANTIATE_TEST_SUITE_P(Tutorials, TipWordsFit, testing::Values(1, 2, 3, 4, 8, 21),
                         [](const testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

// Level 8's tip finds its sleeper where he stopped and points at him.
TEST_F(TipPoints, LevelEightsTipPointsAtTheSleeperWhereHeStopped) {
  ASSERT_TRUE(mGame.Start());
  mGame.TheMain().mGameInfo->mLevelsCompleted = 7;
  ASSERT_TRUE(mGame.StartLevel(8));
  mGame.TheMain().GetGameGuiManager()->Show(GMT_NONE);
  mGame.Step(2);
  // Goods on the shelf bring the buyers, the sleeper first.
  auto& shop = *dynamic_cast<EntityShop*>(Object(TE_SHOP));
  for (int k = 0; k < 4; ++k) shop.mCells.PutItem(85);
  HintManager& hints = *mGame.TheMain().mHintManager;
  ASSERT_TRUE(mGame.StepUntil(
      [&] { return hints.mCurrent && hints.mCurrent == hints.GetByName("Edu8Sleeper"); }, 60 * 60));
  PersRunBuyer* sleeper = nullptr;
  for (const auto& [id, buyer] : TheLevel().mPersManager->mBuyersPersList)
    if (buyer->mIsActive && buyer->mKind == PersRunBuyer::kSleeper) sleeper = buyer;
  ASSERT_NE(sleeper, nullptr);
  // The box round his figure's bones as drawn.
  Orvik::Rect figure(1e9f, 1e9f, -1e9f, -1e9f);
  for (const Orvik::Bone* bone : sleeper->mCurAnimated->mSkeleton->mBones)
    figure = Orvik::Rect(std::min(figure.left, bone->mWorldPos.x), std::min(figure.top, bone->mWorldPos.y),
                         std::max(figure.right, bone->mWorldPos.x), std::max(figure.bottom, bone->mWorldPos.y));
  figure = Orvik::Rect(figure.left - 16.0f, figure.top - 16.0f, figure.right + 16.0f, figure.bottom + 16.0f);
  const Orvik::Vector2 point = hints.mCurrent->hint->mAnchor;
  EXPECT_TRUE(figure.Contains(point.x, point.y)) << Show(point) << " off the sleeper " << Show(figure);
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

// The map shop's rope tip points at the rope's buy button.
TEST_F(TipPoints, TheMapShopsRopeTipPointsAtTheRopesBuyButton) {
  ASSERT_TRUE(mGame.Start());
  mGame.TheMain().SetCurrent(Map::kMapScreen);
  mGame.Step(2);
  GameInfo::Instance()->mLevelsCompleted = 2;
  Map& map = *Map::Instance();
  map.Start();
  map.mShop->SetEnabled(true);
  mGame.Step(2);
  Education tutorial(MapShopGui::kTutorialFile);
  tutorial.Load();
  const EducationEvent* rope = nullptr;
  for (const EducationEvent& event : tutorial.mGroups.at(0).events)
    if (event.hintName == "EduShopRope") rope = &event;
  ASSERT_NE(rope, nullptr);
  // The buy button stands on the slot's mount ("mapshop.lua").
  const Orvik::Vector2 slot = map.mShop->mItems[static_cast<std::size_t>(MapShopGui::kRopeIndex)]->mPos;
  const Orvik::Rect button(slot.x + 40.0f, slot.y + 117.0f, slot.x + 140.0f, slot.y + 145.0f);
  EXPECT_TRUE(button.Contains(rope->hintPos.x, rope->hintPos.y))
      << Show(rope->hintPos) << " off the rope's buy button " << Show(button);
}

}  // namespace
