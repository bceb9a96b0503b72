// The map shop: its slots, prices and purchases over the built-in cost
// table, then the real shop on the real map at a fixed step: hints, the
// rope's caption, the tutorial's lock and the way back to the map.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/gui/GuiButton.h"
#include "engine/gui/GuiContainer.h"
#include "engine/gui/GuiText.h"
#include "game/gui/EducationHolder.h"
#include "game/gui/GameGuiManager.h"
#include "game/main/Main.h"
#include "game/map/Map.h"
#include "game/map/MapShopGui.h"
#include "game/records/AchievementSystem.h"
#include "game/records/GameInfo.h"
#include "game/profile/Profile.h"
#include "game/records/TableCost.h"
#include "game/records/TypeEntity.h"
#include "game/util/Hint.h"
#include "game/util/HintManager.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/GameDriver.h"
#include "tests/support/GameScreens.h"

namespace {

// These are slot indices, as IndexToType, Price, Buy and HintName take them. TypeName takes a kind
// instead, so the mill's slot is 9 while 26 is a kind named Mill.
constexpr int kMill = 9;
constexpr int kGarden = 18;
constexpr int kRope = MapShopGui::kRopeIndex;

TEST(MapShopSlots, KindsNamesAndArrowPlaces) {
  // The trip from slot to kind and back must give the same slot, which fails as soon as two slots
  // share a kind.
  for (int i = 0; i < MapShopGui::kSlots; ++i) {
    const int32_t kind = MapShopGui::IndexToType(i);
    // The two shop boxes share a name but not a kind.
    EXPECT_EQ(MapShopGui::TypeToIndex(kind), i);
  }
  EXPECT_EQ(MapShopGui::TypeName(MapShopGui::IndexToType(2)), "ShopBox");
  EXPECT_EQ(MapShopGui::TypeName(MapShopGui::IndexToType(4)), "ShopBox");
  EXPECT_EQ(MapShopGui::TypeName(26), "Mill");
  // Out of range input gives 0 both ways. As 0 is also the first slot's index, a caller can't tell
  // an unknown kind from slot 0 by the result of TypeToIndex.
  EXPECT_EQ(MapShopGui::IndexToType(22), 0);
  EXPECT_EQ(MapShopGui::TypeToIndex(77), 0);
  // The mount's top middle; the arrow's tip on the top middle of the buy
  // button under it.
  const struct {
    // Columns lie 153 apart: 97 + 153 = 250 for slot 19, 97 + 4 * 153 = 709 for slot 20 and 97 + 5
    // * 153 = 862 for slots 5 and 21. The last row thus skips two columns between slots 19 and 20.
    int index;
    float x, y;
  } tops[] = {{0, 97, 118}, {5, 862, 118}, {6, 97, 272}, {19, 250, 580}, {20, 709, 580}, {21, 862, 580}};
  for (const auto& top : tops) {
    EXPECT_EQ(MapShopGui::SlotTop(top.index).x, top.x) << top.index;
    EXPECT_EQ(MapShopGui::SlotTop(top.index).y, top.y) << top.index;
    // For slot 0 the tip comes to (97 + 15, 118 + 117) = (112, 235). Whole numbers of this size
    // are exact in a float, so plain equality will do.
    EXPECT_EQ(MapShopGui::ArrowTip(top.index).x, top.x + 15.0f) << top.index;
    EXPECT_EQ(MapShopGui::ArrowTip(top.index).y, top.y + 117.0f) << top.index;
  }
}

// The shop over the built-in cost table, without its pictures.
class MapShopTable : public testing::Test {
 protected:
  // Fills the shop's items by hand, as no interface is loaded here. The achievement gets a
  // MaxProgress of 1, so a single step of progress completes it; it has to be set before the
  // pointer is moved away.
  void SetUp() override {
    auto everything = std::make_unique<Achievement>();
    everything->MaxProgress = 1;
    mAchievements.AddAchievement(MapShopGui::kAllBoughtAchievement, std::move(everything));
    for (int i = 0; i < MapShopGui::kSlots; ++i) {
      auto* item = new MapShopItem();
      CostInfo cost;
      mCosts.GetCost(static_cast<uint8_t>(MapShopGui::IndexToType(i)), cost);
      // The most points an item can have is its number of priced steps: the rope's four prices
      // give 4.
      item->mMaxPoints = static_cast<int16_t>(cost.mSteps.size());
      // SlotTop is the top middle of the mount and mPos its left edge, hence 75 to the left: slot
      // 0 goes from x 97 to 22.
      item->mPos = MapShopGui::SlotTop(i) - Orvik::Vector2(75.0f, 0.0f);
      // Items are added in slot order, because Item and the shop use the slot index as the
      // position in mItems.
      mShop.mItems.push_back(item);
    }
  }
  // Gives the live record in mCosts, not a copy, so a test can set up purchases by writing to it.
  // The kind must be in the table, as the pointer is not checked.
  CostInfo& Cost(int index) { return *mCosts.GetCostPtr(static_cast<uint8_t>(MapShopGui::IndexToType(index))); }
  const MapShopItem& Item(int index) { return *mShop.mItems[static_cast<std::size_t>(index)]; }

  TestSupport::AssertionRecorder mReports;
  // The shop is not handed these three objects, yet its Refresh and Buy read and change them. They
  // are declared before mShop, so they are built first and outlive it.
  TableCost mCosts;
  GameInfo mInfo;
  AchievementSystem mAchievements;
  MapShopGui mShop;
};

// Points are 0 while a thing is not bought and mBoughtStep + 1 afterwards, and the price is that
// of the step at index points. Bought with step 2 gives 3 points, so the price is the fourth one,
// 3500.
TEST_F(MapShopTable, RefreshFollowsUnlockBoughtStepAndMoney) {
  // The rope: on sale from level 2, four steps priced 80, 260, 655, 3500.
  const struct {
    uint16_t levels;
    uint8_t bought;
    // The index of the last step bought, which counts only when bought is 1: step 0 stands for no
    // points in the second row and for one point in the fourth.
    uint16_t step;
    // The limit is inclusive: 80 buys a step priced 80, 79 does not.
    int32_t money;
    int32_t state, points, price;
  } cases[] = {
      {1, 0, 0, 5000, MapShopItem::kLocked, 0, 0},
      {2, 0, 0, 80, MapShopItem::kBuyable, 0, 80},
      {2, 0, 0, 79, MapShopItem::kTooExpensive, 0, 80},
      {2, 1, 0, 260, MapShopItem::kUpgradable, 1, 260},
      {2, 1, 2, 3499, MapShopItem::kTooExpensive, 3, 3500},
      {2, 1, 3, 0, MapShopItem::kFull, 4, 0},
  };
  for (const auto& c : cases) {
    // All rows share one record and one purse, so each row sets all four inputs; otherwise it
    // would inherit values from the row before.
    mInfo.mLevelsCompleted = c.levels;
    mInfo.mPlayerMoney = c.money;
    Cost(kRope).mBought = c.bought;
    Cost(kRope).mBoughtStep = c.step;
    // An item's state and points are a snapshot taken here; changes to levels, money or costs made
    // from outside need another Refresh to show in them.
    mShop.Refresh();
    EXPECT_EQ(Item(kRope).mState, c.state) << c.levels << " " << int(c.bought) << " " << c.step << " " << c.money;
    EXPECT_EQ(Item(kRope).mPoints, c.points) << c.step;
    EXPECT_EQ(mShop.Price(kRope), c.price) << c.step;
  }
  // A full item shows no price of its own, whatever came before it: the
  // garden after it is still priced by itself.
  mInfo.mPlayerMoney = 124;
  // The rope is still full from the last row, and the money is one short of the garden's next
  // price.
  mShop.Refresh();
  EXPECT_EQ(mShop.Price(kGarden), 125);
  EXPECT_EQ(Item(kGarden).mState, MapShopItem::kTooExpensive);
}

TEST_F(MapShopTable, PurchasesClimbTheStepsAndPayEachStepsPrice) {
  mInfo.mLevelsCompleted = 2;
  mInfo.mPlayerMoney = 10000;
  mShop.Refresh();
  // Buy brings the item up to date itself: the points below are read without a Refresh in between.
  ASSERT_TRUE(mShop.Buy(kRope));
  EXPECT_EQ(mInfo.mPlayerMoney, 10000 - 80) << "the first purchase costs step 0";
  EXPECT_EQ(Cost(kRope).mBought, 1);
  // The first purchase only sets mBought and leaves the step at 0; the step counts up from the
  // second purchase on.
  EXPECT_EQ(Cost(kRope).mBoughtStep, 0);
  EXPECT_EQ(Item(kRope).mPoints, 1);
  // Starting from one point, these three purchases reach step 3. Together with the first they cost
  // 80 + 260 + 655 + 3500 = 4495, which leaves 5505.
  for (int32_t price : {260, 655, 3500}) {
    const int32_t before = mInfo.mPlayerMoney;
    ASSERT_TRUE(mShop.Buy(kRope));
    EXPECT_EQ(before - mInfo.mPlayerMoney, price);
  }
  EXPECT_EQ(Item(kRope).mPoints, 4);
  EXPECT_EQ(Item(kRope).mState, MapShopItem::kFull);
  EXPECT_EQ(mShop.HintName(kRope), "") << "a full item has no hint";
  // Refused: a full record, a locked one, too little money.
  const int32_t money = mInfo.mPlayerMoney;
  // With 5505 left, money can't be the reason for this refusal.
  EXPECT_FALSE(mShop.Buy(kRope));
  EXPECT_FALSE(mShop.Buy(kMill)) << "the mill is on sale from level 27";
  // No Refresh follows, so the garden's state still dates from when there were 5505. Buy has to go
  // by the money of the moment.
  mInfo.mPlayerMoney = 124;
  EXPECT_FALSE(mShop.Buy(kGarden));
  EXPECT_EQ(Cost(kGarden).mBoughtStep, 0);
  // The nearest indices outside the range on both sides: Buy must turn them down before it looks
  // into mItems.
  EXPECT_FALSE(mShop.Buy(-1));
  EXPECT_FALSE(mShop.Buy(MapShopGui::kSlots));
  EXPECT_EQ(mInfo.mPlayerMoney, 124);
  EXPECT_NE(money, 0);
  // A full rope alone is not enough while other things still lack steps.
  EXPECT_FALSE(mAchievements.GetAchievement(0)->IsCompleted());
}

TEST_F(MapShopTable, TheLastMissingUpgradeOfTheWholeTableIsAnAchievement) {
  mInfo.mLevelsCompleted = 66;
  // Fills the whole cost table, then takes one step back from the garden, so that exactly one
  // purchase is missing.
  for (auto& [kind, cost] : mCosts.GetCosts()) {
    cost.mBought = 1;
    cost.mBoughtStep = cost.mLastStep;
  }
  // This needs a last step of at least 1: from 0 the cast would wrap round to 65535.
  Cost(kGarden).mBoughtStep = static_cast<uint16_t>(Cost(kGarden).mLastStep - 1);
  // Exactly the price of the garden's last step, so the purse ends at 0.
  mInfo.mPlayerMoney = 5100;
  mShop.Refresh();
  EXPECT_EQ(Item(kGarden).mState, MapShopItem::kUpgradable);
  ASSERT_TRUE(mShop.Buy(kGarden));
  EXPECT_EQ(mInfo.mPlayerMoney, 0);
  EXPECT_TRUE(mAchievements.GetAchievement(0)->IsCompleted());
  EXPECT_EQ(Item(kGarden).mState, MapShopItem::kFull);
}

// The number at the end of a hint's name is the count of purchases, the same as the item's points.
// The rope has a name pattern of its own; the mill and the garden put their type name between Hint
// and the number.
TEST_F(MapShopTable, HintsNameTheKindAndThePurchases) {
  mInfo.mLevelsCompleted = 30;
  mInfo.mPlayerMoney = 100000;
  Cost(kRope).mBought = 1;
  // Step 1 means two purchases, hence the 2 in the rope's hint.
  Cost(kRope).mBoughtStep = 1;
  mShop.Refresh();
  EXPECT_EQ(mShop.HintName(kMill), "HintMill0");
  EXPECT_EQ(mShop.HintName(kRope), "RopeUpgradeHint2");
  EXPECT_EQ(mShop.HintName(kGarden), "HintGarden1") << "the garden comes bought";
  // Two levels are below the 27 the mill needs, and a locked item gives an empty name however much
  // money there is.
  mInfo.mLevelsCompleted = 2;
  mShop.Refresh();
  EXPECT_EQ(mShop.HintName(kMill), "") << "locked";
}

// The real shop, opened from the real map.
class MapShopPlay : public testing::Test {
 protected:
  // A fatal failure in SetUp makes gtest skip the test body, so the tests can use mMap and mShop
  // without checking them for null.
  void SetUp() override {
    ASSERT_TRUE(mGame.Start());
    _GetProfile()->mPendingClip = 1;
    mGame.TheMain().SetCurrent(Map::kMapScreen);
    mMap = Map::Instance();
    ASSERT_TRUE(mMap && mMap->mShop);
    mShop = mMap->mShop;
    mGame.Step(1);
  }
  // Opens the shop directly, without the map's button. Levels and money are written before the map
  // starts and the shop is enabled, so that both work from the new values.
  void Open(int levels, int32_t money) {
    GameInfo::Instance()->mLevelsCompleted = static_cast<uint16_t>(levels);
    GameInfo::Instance()->mPlayerMoney = money;
    mMap->Start();
    mShop->SetEnabled(true);
    mGame.Step(2);
  }
  Orvik::Vector2 Centre(int index) {
    // mPos is the left edge of the mount, so 75 to the right is its middle.
    return mShop->mItems[static_cast<std::size_t>(index)]->mPos + Orvik::Vector2(75.0f, 60.0f);
  }
  bool Shows(const std::string& name) {
    HintManager* hints = mGame.TheMain().mHintManager;
    // The check for a current hint comes first: without it, an unknown name looked up as null
    // would match having no hint at all. When the hint stays away, the call uses up its whole
    // limit of 200, which is what the negative checks rely on.
    return mGame.StepUntil([&] { return hints->mCurrent && hints->mCurrent == hints->GetByName(name); }, 200);
  }
  // Clicks 14 below the arrow's tip, inside the buy button: 90 = 75 + 15 and 131 = 117 + 14. It
  // does not tell whether the purchase went through; the caller checks that.
  void ClickBuy(int index) {
    const Orvik::Vector2 at = mShop->mItems[static_cast<std::size_t>(index)]->mPos;
    mGame.Click(static_cast<int>(at.x) + 90, static_cast<int>(at.y) + 131);
    mGame.Step(1);
  }
  std::string Caption(int index) {
    // Caption controls count from 1, so slot 0 has CAPTION_1. A missing one gives a question mark,
    // which fails the comparison instead of crashing.
    auto* text = dynamic_cast<Orvik::GuiText*>(mShop->mGui->GetByName("CAPTION_" + std::to_string(index + 1)));
    return text ? text->mText.mCaption : "?";
  }

  TestSupport::AssertionRecorder mReports;
  TestSupport::GameDriver mGame;
  Map* mMap = nullptr;
  MapShopGui* mShop = nullptr;
};

TEST_F(MapShopPlay, HoverHintsAndTheRopesCaption) {
  Open(30, 100000);
  ASSERT_EQ(mShop->mItems.size(), static_cast<std::size_t>(MapShopGui::kSlots));
  // The rope not yet bought already bears its first name, so the first purchase leaves the caption
  // as it is and the second is the first to change it.
  EXPECT_EQ(Caption(kRope), "mht_rope1");
  mGame.MoveMouse(static_cast<int>(Centre(kMill).x), static_cast<int>(Centre(kMill).y));
  EXPECT_TRUE(Shows("HintMill0"));
  mGame.MoveMouse(static_cast<int>(Centre(kRope).x), static_cast<int>(Centre(kRope).y));
  EXPECT_TRUE(Shows("RopeUpgradeHint0"));
  // Each purchase of the rope names what it has become.
  const char* captions[] = {"mht_rope1", "mht_rope2", "mht_rope3", "mht_rope4"};
  for (const char* caption : captions) {
    ClickBuy(kRope);
    mGame.Step(1);
    EXPECT_EQ(Caption(kRope), caption);
  }
  // Four purchases end on step index 3. TE_ROPE is the rope's kind, kRope its slot.
  EXPECT_EQ(TableCost::Instance()->GetCostPtr(TE_ROPE)->mBoughtStep, 3);
  EXPECT_EQ(mShop->mItems[kRope]->mState, MapShopItem::kFull);
  // A full item shows nothing when hovered; neither does any item under the
  // reward window.
  EXPECT_FALSE(Shows("RopeUpgradeHint3"));
  mGame.MoveMouse(static_cast<int>(Centre(kMill).x), static_cast<int>(Centre(kMill).y));
  // The same hover over the mill brought its hint up earlier in this test, so the window is what
  // holds it back now.
  mGame.TheMain().GetGameGuiManager()->Show(GMT_REWARD);
  EXPECT_FALSE(Shows("HintMill0"));
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

// Resting on any thing the shop sells brings up its hint where the money,
// its label and the way back stay in sight, and the thing's own middle
// too: the last row's hints open upward over the row above.
TEST_F(MapShopPlay, EveryThingsHintLeavesTheMoneyAndTheWayBackInSight) {
  // Enough levels and a profile with steps left to buy: a locked or a full item would have no hint
  // name to look for.
  Open(66, 100000);
  HintManager* hints = mGame.TheMain().mHintManager;
  for (int index = 0; index < MapShopGui::kSlots; ++index) {
    SCOPED_TRACE("slot " + std::to_string(index));
    const std::string name = mShop->HintName(index);
    ASSERT_FALSE(name.empty());
    mGame.MoveMouse(static_cast<int>(Centre(index).x), static_cast<int>(Centre(index).y));
    ASSERT_TRUE(Shows(name));
    const Hint& hint = *hints->mCurrent->hint;
    const Orvik::Rect window(hint.mWindowPos.x, hint.mWindowPos.y, hint.mWindowPos.x + hint.mWidth,
                             hint.mWindowPos.y + hint.mHeight);
    for (const char* control : {"MAP_SHOP_MONEY", "MAP_SHOP_MONEY_LABEL", "MAP_SHOP_OK"}) {
      const std::optional<Orvik::Rect> area = TestSupport::ElementRect(mGame, control);
      ASSERT_TRUE(area.has_value()) << control;
      // Two rectangles are apart if one lies wholly beyond any one side of the other; edges that
      // only touch count as apart.
      EXPECT_TRUE(window.right <= area->left || window.left >= area->right || window.bottom <= area->top ||
                  window.top >= area->bottom)
          << name << " lies over " << control;
    }
    const Orvik::Vector2 middle = mShop->mItems[static_cast<std::size_t>(index)]->mPos + Orvik::Vector2(75.0f, 59.0f);
    EXPECT_FALSE(window.Contains(middle.x, middle.y)) << name << " hides its thing";
    EXPECT_TRUE(window.left >= 0.0f && window.top >= 0.0f && window.right <= 1024.0f && window.bottom <= 768.0f)
        << name << " leaves the screen";
    // Leaves the slot, so that the next hint comes from a fresh hover.
    mGame.MoveMouse(512, 40);  // the title
    mGame.Step(2);
  }
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

TEST_F(MapShopPlay, TheRopeTutorialHoldsTheShopThenTheRopeOpensLevelFive) {
  // The tutorial below needs a rope that is still to be bought.
  ASSERT_FALSE(TableCost::Instance()->GetCostPtr(TE_ROPE)->mBought);
  Open(2, 1000);
  EducationHolder& tutorials = *mGame.TheMain().mEducation;
  ASSERT_NE(tutorials.mEducation, nullptr);
  EXPECT_EQ(tutorials.mEducation->mFileName, MapShopGui::kTutorialFile);
  EXPECT_TRUE(mShop->TutorialLocked());
  EXPECT_FALSE(mShop->HasUnmetRequirement()) << "level 3 asks nothing of the shop; level 5 the rope";
  // Dimmed, and its buttons take no clicks.
  mGame.Step(1);
  // Read at one fixed point now and again after the lock is gone, so the two colours can be
  // compared.
  const TestSupport::Rgba dimmed = mGame.PixelAt(990, 380);
  // The money covers the rope and two levels put it on sale, so only the lock can stop this click.
  ClickBuy(kRope);
  EXPECT_FALSE(TableCost::Instance()->GetCostPtr(TE_ROPE)->mBought);
  // The welcome clicked away, the shop is lit and the rope can be bought.
  HintManager* hints = mGame.TheMain().mHintManager;
  ASSERT_TRUE(Shows("EduShopWelcome"));
  const Hint& welcome = *hints->mCurrent->hint;
  // The middle of the window, whichever corner it hangs from.
  const bool left = welcome.mCorner == Hint::kCornerTopLeft || welcome.mCorner == Hint::kCornerBottomLeft;
  const bool top = welcome.mCorner == Hint::kCornerTopLeft || welcome.mCorner == Hint::kCornerTopRight;
  // The anchor is the corner named by mCorner, and the window extends away from it. A top right
  // corner at (500, 100) with a size of 200 by 80 has its middle at (400, 140).
  const float x = welcome.mAnchor.x + (left ? 1.0f : -1.0f) * static_cast<float>(welcome.mWidth) / 2.0f;
  const float y = welcome.mAnchor.y + (top ? 1.0f : -1.0f) * static_cast<float>(welcome.mHeight) / 2.0f;
  mGame.Click(static_cast<int>(x), static_cast<int>(y));
  mGame.Step(2);
  ASSERT_FALSE(mShop->TutorialLocked());
  const TestSupport::Rgba lit = mGame.PixelAt(990, 380);
  EXPECT_GT(lit.r + lit.g + lit.b, dimmed.r + dimmed.g + dimmed.b + 30);
  ClickBuy(kRope);
  EXPECT_TRUE(TableCost::Instance()->GetCostPtr(TE_ROPE)->mBought);
  EXPECT_EQ(GameInfo::Instance()->mPlayerMoney, 1000 - 80);
  EXPECT_FALSE(mShop->HasUnmetRequirement());
  // OK: the map again, level 3 open.
  auto* ok = mShop->mGui->GetByName("MAP_SHOP_OK");
  ASSERT_NE(ok, nullptr);
  mGame.Click(static_cast<int>(ok->mPos.x) + 20, static_cast<int>(ok->mPos.y) + 20);
  EXPECT_TRUE(mGame.Step(5)) << "the game goes on";
  EXPECT_FALSE(mShop->mEnabled);
  // Buttons count from 0, so index 2 is level 3, the next one after two completed levels.
  EXPECT_EQ(mMap->mButtons[2]->mLevelState, MapButton::kNext);
  EXPECT_EQ(tutorials.mEducation, nullptr) << "the shop's tutorial ends with the shop";
  GameInfo::Instance()->mLevelsCompleted = 4;
  // Start works out the level buttons again; writing mLevelsCompleted alone would not show on
  // them.
  mMap->Start();
  EXPECT_EQ(mMap->mButtons[4]->mLevelState, MapButton::kNext) << "the rope bought, level 5 is open";
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

// The rope's tip comes once the money covers the rope, at its usable
// button, its window clear of the money and of the way back; a click on it
// puts it away. Short of the money, it never comes.
TEST_F(MapShopPlay, TheRopesTipWaitsForItsButtonAndLeavesTheMoneyAndTheWayBackInSight) {
  HintManager* hints = mGame.TheMain().mHintManager;
  // One sum on either side of the rope's price of 80. Both rounds run in the same game, the poor
  // one first, as the other ends the test with the tip put away.
  for (const int32_t money : {50, 1000}) {
    SCOPED_TRACE("money " + std::to_string(money));
    Open(2, money);
    ASSERT_TRUE(Shows("EduShopWelcome"));
    const Hint& welcome = *hints->mCurrent->hint;
    EXPECT_EQ(welcome.mCornered, 0) << "a closed note: it points at nothing";
    const Orvik::Vector2 middle((welcome.mWindowPos.x + welcome.mWidth / 2.0f), welcome.mWindowPos.y + welcome.mHeight / 2.0f);
    mGame.Click(static_cast<int>(middle.x), static_cast<int>(middle.y));
    mGame.Step(2);
    ASSERT_FALSE(mShop->TutorialLocked());
    if (money < 80) {
      EXPECT_FALSE(Shows("EduShopRope")) << "its button is grey";
      // Closing the shop ends its tutorial, so the next Open begins again with the welcome that
      // the second round expects.
      mShop->SetEnabled(false);
      continue;
    }
    ASSERT_TRUE(Shows("EduShopRope"));
    const Hint& rope = *hints->mCurrent->hint;
    // Buy buttons are named from 0, unlike the captions, which count from 1.
    const Orvik::GuiElement* button = mShop->mGui->GetByName("button" + std::to_string(kRope));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->mDisabled);
    // The hit rectangle is relative to the control's position, so mPos is added to get screen
    // coordinates.
    const Orvik::Rect buttonArea(button->mPos.x + button->mHitRect.left, button->mPos.y + button->mHitRect.top,
                                 button->mPos.x + button->mHitRect.right, button->mPos.y + button->mHitRect.bottom);
    EXPECT_TRUE(buttonArea.Contains(rope.mAnchor.x, rope.mAnchor.y));
    const Orvik::Rect window(rope.mWindowPos.x, rope.mWindowPos.y, rope.mWindowPos.x + rope.mWidth,
                             rope.mWindowPos.y + rope.mHeight);
    for (const char* name : {"MAP_SHOP_MONEY", "MAP_SHOP_OK"}) {
      const std::optional<Orvik::Rect> area = TestSupport::ElementRect(mGame, name);
      ASSERT_TRUE(area.has_value()) << name;
      EXPECT_TRUE(window.right <= area->left || window.left >= area->right || window.bottom <= area->top ||
                  window.top >= area->bottom)
          << name << " lies under the tip";
    }
    EXPECT_TRUE(window.right <= 1024.0f && window.bottom <= 768.0f) << "on the screen";
    mGame.Click(static_cast<int>(window.left + window.Width() / 2), static_cast<int>(window.top + window.Height() / 2));
    mGame.Step(3);
    EXPECT_NE(hints->mCurrent, hints->GetByName("EduShopRope")) << "a click put it away";
    // The click that closes the tip must not count as a purchase as well.
    EXPECT_FALSE(TableCost::Instance()->GetCostPtr(TE_ROPE)->mBought);
  }
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

TEST_F(MapShopPlay, ASessionThroughTheShopButtonEndsBackOnTheMap) {
  GameInfo::Instance()->mLevelsCompleted = 2;
  GameInfo::Instance()->mPlayerMoney = 1000;
  mMap->Start();
  mGame.Step(2);
  const Orvik::GuiElement* button = mMap->mMenuButtons->GetByName("MAP_SHOP");
  ASSERT_NE(button, nullptr);
  // Goes in through the map's own button, where the other tests enable the shop directly.
  mGame.Click(static_cast<int>(button->mPos.x) + 20, static_cast<int>(button->mPos.y) + 15);
  mGame.Step(1);
  ASSERT_TRUE(mShop->mEnabled);
  HintManager* hints = mGame.TheMain().mHintManager;
  ASSERT_TRUE(Shows("EduShopWelcome"));
  const Hint& welcome = *hints->mCurrent->hint;
  // The point is 150 left of the anchor and 60 below it, so it hits the note only if the window
  // extends that way.
  mGame.Click(static_cast<int>(welcome.mAnchor.x) - 150, static_cast<int>(welcome.mAnchor.y) + 60);
  mGame.Step(2);
  // Bought before its tip has appeared.
  ClickBuy(kRope);
  ClickBuy(0);
  ClickBuy(0);
  // Two purchases reach step 2 because the gardener comes bought at step 0; an unbought thing
  // would only reach step 1. The 920 left after the rope has to cover both.
  EXPECT_EQ(TableCost::Instance()->GetCostPtr(TE_GARDENER)->mBoughtStep, 2);
  mGame.MoveMouse(static_cast<int>(Centre(19).x), static_cast<int>(Centre(19).y));
  EXPECT_TRUE(Shows("HintWaterwell1")) << "the rope's tip, bought before it showed, holds no hint back";
  const Orvik::GuiElement* ok = mShop->mGui->GetByName("MAP_SHOP_OK");
  mGame.Click(static_cast<int>(ok->mPos.x) + 20, static_cast<int>(ok->mPos.y) + 20);
  // Runs on for 60 frames, so that a game ended by leaving the shop would show it here.
  EXPECT_TRUE(mGame.Step(60));
  EXPECT_FALSE(mGame.Ended());
  EXPECT_EQ(mGame.TheMain().mCurrent, Map::kMapScreen);
  EXPECT_FALSE(mShop->mEnabled);
  EXPECT_FALSE(mMap->mMenuButtons->mDisabled) << "the map's buttons take clicks again";
  EXPECT_EQ(mReports.Count(), 0u) << (mReports.Count() ? mReports.Reports()[0] : "");
}

}  // namespace
