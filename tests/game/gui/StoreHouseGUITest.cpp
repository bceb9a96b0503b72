// The storehouse window's editing on a hand-built storehouse and shop: one
// and all against more and fewer free shelf cells, rows that vanish and come
// back in order, buying until no cell or no money, OK only with something
// pending; the commits with their refusals (nothing lost, doubled or
// placed unpaid); the cells' and tabs' hit boxes edges included; offers
// without a purchase price.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/gui/FontManager.h"
#include "engine/gui/GuiContainer.h"
#include "engine/gui/GuiElement.h"
#include "engine/gui/GuiManager.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureManager.h"
#include "engine/script/LocaleManager.h"
#include "game/entity/EntityShop.h"
#include "game/entity/EntityStorehouse.h"
#include "game/game/LevelCodes.h"
#include "game/game/LevelTaskInfo.h"
#include "game/gui/StoreHouseGUI.h"
#include "game/records/SaveLoadManager.h"
#include "game/records/TableCost.h"
#include "tests/engine/drawables/DrawableWorld.h"
#include "tests/support/GlTestContext.h"

namespace {

// The ids ascend, and the tests count on it: Counts is an ordered map, so carrot stands in row 0,
// tomato in row 1 and wheat after both.
constexpr uint8_t kCarrot = 84;
constexpr uint8_t kTomato = 85;
constexpr uint8_t kWheat = 88;   // bought for 420
constexpr uint8_t kFlour = 98;
using Counts = std::map<uint8_t, int32_t>;

class StoreWindow : public testing::Test {
 protected:
  // The media folder goes on the search path before the window loads, so that its files are found
  // there. With gl true the world draws for real, which the pixel tests below need.
  explicit StoreWindow(bool gl = false) : mWorld(gl) {
    mWorld.mFiles.AddSearchPath(std::filesystem::path(MEDIA_DIR).string());
    mWindow.Load();
    // Enough for two wheat and not three: 2 * 420 = 840 leaves 40.
    mTask.mMoney = 880;
    // The storehouse at level 0: its first row of three cells open.
    mHouse.UpdateUsable();
  }
  // An error merely reported while the test ran fails it here, even if every expectation held.
  // mWorld is a member, so it is still alive at this point.
  ~StoreWindow() override {
    for (const std::string& report : mWorld.mReports.Reports()) ADD_FAILURE() << report;
  }
  // Opens shelf cells 0 .. open - 1 of the shop's front half (columns 0
  // and 1, row by row) and no other.
  void OpenShelf(int open) {
    // The shop's grid is four columns wide, so cell i lies in column i % 4 of row i / 4. With open
    // = 5 the cells 0, 1, 4, 5 and 8 open: cell 8 is row 2, column 0, giving 4 < 5, while cell 9
    // gives 5 and stays shut. Three rows of two cap the shelf at six cells.
    for (std::size_t i = 0; i < mShop.mCells.mCells.size(); ++i) {
      const int column = static_cast<int>(i % 4), row = static_cast<int>(i / 4);
      mShop.mCells.mCells[i].mUsable = column < 2 && row * 2 + column < open ? 1 : 0;
    }
  }
  // A failed ASSERT leaves just this helper, not the test that called it. Stocking more units than
  // there are usable cells therefore marks the test failed but lets it run on with fewer goods.
  void Stock(uint8_t good, int count) {
    for (int k = 0; k < count; ++k) ASSERT_TRUE(mHouse.mCells.PutItem(good));
  }
  // Puts the window into its opened state by hand. The entities are set before the copies are
  // taken from them, and the sums and rows follow from the copies. Opening again drops whatever
  // was pending, which is how the looped cases below start afresh; mOfferedGoods is left alone,
  // and the page goes back to the sale.
  void Open() {
    mWindow.mStorehouseEntity = &mHouse;
    mWindow.mShopEntity = &mShop;
    mWindow.mPage = 0;
    mWindow.TakeCopies();
    mWindow.RecalcSaleValue();
    mWindow.RecalcBuyCost();
    mWindow.RefreshRows();
  }
  static Counts CountsOf(const StoreCellManager& cells) { return cells.GetItemCounts(); }
  // Gives the first pending cell of a copy, or -1 when nothing is pending. The index is the one
  // TakeBack and StoreCellPoint expect.
  int PendingCell(const StoreHouseGUI::CellCopy& copy) {
    for (std::size_t i = 0; i < copy.cells.size(); ++i)
      if (copy.IsPending(i)) return static_cast<int>(i);
    return -1;
  }
  // Rows are numbered from the top as the goods stand in the map, so a row's good changes when one
  // above it vanishes.
  Orvik::GuiElement& One(int row) { return *mWindow.mOneButtons[static_cast<std::size_t>(row)]; }
  Orvik::GuiElement& All(int row) { return *mWindow.mAllButtons[static_cast<std::size_t>(row)]; }

 public:
  // Public because the commit test's lambdas reach these members through a StoreWindow&, which
  // protected access from a derived test class does not allow. The order matters too: the window
  // is never handed the managers or the task, it finds them itself, so they are built before it
  // and destroyed after it.
  TestSupport::DrawableWorld mWorld;
  Orvik::GuiManager mGui;
  Orvik::FontManager mFonts;
  TableCost mCosts;
  SaveLoadManager mRegistry;
  LevelTaskInfo mTask;
  EntityStorehouse mHouse;
  EntityShop mShop;
  StoreHouseGUI mWindow;
};

TEST_F(StoreWindow, OneAndAllAgainstMoreAndFewerFreeShelfCells) {
  // What the edit returns goes against moved, what is left in the window's copy of the storehouse
  // against rows, and the units laid on the shop's copy against pending.
  struct Case {
    const char* name;
    int freeCells;
    std::function<bool(StoreHouseGUI&)> edit;
    bool moved;
    Counts rows;
    int pending;
  };
  // With one free cell PutAll moves one of the two carrots and still reports true; with five it
  // moves both, and the carrot entry disappears instead of staying at 0. In the refusals the ||
  // runs PutAll just when PutOne has returned false, so both have to refuse. Two goods fill rows 0
  // and 1, which makes row 2 the first one past the map.
  const std::vector<Case> cases = {
      {"all with fewer free cells fills them", 1, [](StoreHouseGUI& w) { return w.PutAll(0); }, true,
       {{kCarrot, 1}, {kTomato, 1}}, 1},
      {"all with more free cells moves the row", 5, [](StoreHouseGUI& w) { return w.PutAll(0); }, true,
       {{kTomato, 1}}, 2},
      {"one moves a unit", 2, [](StoreHouseGUI& w) { return w.PutOne(0); }, true, {{kCarrot, 1}, {kTomato, 1}}, 1},
      {"one of the last unit removes its row", 2, [](StoreHouseGUI& w) { return w.PutOne(1); }, true,
       {{kCarrot, 2}}, 1},
      {"no free cell moves nothing", 0, [](StoreHouseGUI& w) { return w.PutOne(0) || w.PutAll(0); }, false,
       {{kCarrot, 2}, {kTomato, 1}}, 0},
      {"a row past the map moves nothing", 4, [](StoreHouseGUI& w) { return w.PutOne(2) || w.PutAll(2); }, false,
       {{kCarrot, 2}, {kTomato, 1}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied and rebuilt so that no good of the previous case stays behind. The new cells need
    // UpdateUsable before Stock, and the three open ones are filled exactly by two carrots and a
    // tomato.
    mHouse.mCells.mCells.clear();
    mHouse.mCells.SetGrid(3, 4);
    mHouse.UpdateUsable();
    Stock(kCarrot, 2);
    Stock(kTomato, 1);
    OpenShelf(c.freeCells);
    Open();
    EXPECT_EQ(c.edit(mWindow), c.moved);
    EXPECT_EQ(mWindow.mStoreCounts, c.rows);
    int pending = 0;
    for (std::size_t i = 0; i < mWindow.mShopCells.cells.size(); ++i) pending += mWindow.mShopCells.IsPending(i);
    EXPECT_EQ(pending, c.pending);
    EXPECT_EQ(mWindow.HasPendingSale(), c.pending > 0);
    // The expected value is summed afresh from the price table over the pending cells, so a
    // running total that drifted from the cells would show up.
    int32_t value = 0;
    for (std::size_t i = 0; i < mWindow.mShopCells.cells.size(); ++i)
      if (mWindow.mShopCells.IsPending(i)) value += mCosts.GetSalePrice(mWindow.mShopCells.cells[i].mGood);
    EXPECT_EQ(mWindow.mSaleValue, value);
    EXPECT_EQ(CountsOf(mHouse.mCells), (Counts{{kCarrot, 2}, {kTomato, 1}})) << "the real cells wait for OK";
  }
}

TEST_F(StoreWindow, ARowVanishesAndComesBackInItsPlace) {
  Stock(kCarrot, 1);
  Stock(kTomato, 2);
  OpenShelf(6);
  Open();
  // Three goods units make two rows, as a row stands for a kind of good and not for a unit.
  ASSERT_TRUE(One(0).mVisible && One(1).mVisible);
  EXPECT_FALSE(One(2).mVisible) << "no third row";
  ASSERT_TRUE(mWindow.PutOne(0));
  EXPECT_EQ(mWindow.mStoreCounts, (Counts{{kTomato, 2}}));
  EXPECT_TRUE(One(0).mVisible);
  EXPECT_FALSE(One(1).mVisible) << "the rows below moved up";
  // A click on the pending unit takes it back: its row returns first.
  ASSERT_TRUE(mWindow.TakeBack(PendingCell(mWindow.mShopCells)));
  EXPECT_EQ(mWindow.mStoreCounts, (Counts{{kCarrot, 1}, {kTomato, 2}}));
  EXPECT_FALSE(mWindow.HasPendingSale());
  EXPECT_TRUE(mWindow.mShopCells.IsFree(0)) << "the cell is free again";
  EXPECT_EQ(mWindow.mSaleValue, 0);
  // Cancel does the same for everything pending.
  ASSERT_TRUE(mWindow.PutAll(1));
  // The lower row was emptied first on purpose. Had the carrot gone first, the tomatoes would have
  // moved up to row 0 and PutAll(1) would have found no row.
  ASSERT_TRUE(mWindow.PutOne(0));
  EXPECT_TRUE(mWindow.mStoreCounts.empty());
  ASSERT_TRUE(mWindow.CancelSale());
  EXPECT_EQ(mWindow.mStoreCounts, (Counts{{kCarrot, 1}, {kTomato, 2}}));
  EXPECT_FALSE(mWindow.HasPendingSale());
}

TEST_F(StoreWindow, TheShelfButtonsFollowTheFreeCellsAndOkThePendingGoods) {
  Stock(kCarrot, 2);
  OpenShelf(1);
  Open();
  // OK's state is worked out in this call, so it is repeated after each edit before mDisabled is
  // read.
  mWindow.UpdateOkCancel();
  EXPECT_EQ(mWindow.mOkButton->mDisabled, 1) << "nothing pending";
  EXPECT_EQ(mWindow.mCancelButton->mDisabled, 0);
  EXPECT_EQ(One(0).mDisabled, 0);
  EXPECT_EQ(All(0).mDisabled, 0);
  ASSERT_TRUE(mWindow.PutOne(0));
  mWindow.UpdateOkCancel();
  EXPECT_EQ(mWindow.mOkButton->mDisabled, 0);
  EXPECT_TRUE(One(0).mVisible) << "one unit is left";
  EXPECT_EQ(One(0).mDisabled, 1) << "but no free cell";
  EXPECT_EQ(All(0).mDisabled, 1);
  // The buy page: the one button stands in the all button's place.
  const float home = One(0).mLocalPos.x;
  mWindow.mOfferedGoods = {{kWheat, 1}};
  mWindow.mPage = 1;
  mWindow.RefreshRows();
  // The carrot put on the shelf above is still pending on the sale page. OK is off all the same,
  // because it goes by the pending goods of the page being shown.
  mWindow.UpdateOkCancel();
  EXPECT_EQ(One(0).mLocalPos.x, home + StoreHouseGUI::kBuyShift);
  EXPECT_FALSE(All(0).mVisible);
  EXPECT_EQ(mWindow.mOkButton->mDisabled, 1) << "the buy page holds nothing";
  mWindow.mPage = 0;
  mWindow.RefreshRows();
  // The shift is measured from the home position and not added up, so switching pages back and
  // forth cannot make the button wander.
  EXPECT_EQ(One(0).mLocalPos.x, home) << "and goes home on the sale page";
}

TEST_F(StoreWindow, BuyingGoesOnUntilNoCellOrNoMoney) {
  // Carrot is offered too so that wheat lands in row 1, which shows that the row picks the good.
  mWindow.mOfferedGoods = {{kCarrot, 1}, {kWheat, 1}};
  struct Case {
    int32_t money;
    int units;  // wheat bought before the button turns off
  };
  // With 880 the money stops it: two cost 840 and 40 is left. With 2000 the cells stop it: three
  // fill the open row though 740 would remain. 419 is one short of the first unit, and 420 is just
  // enough. The last case has to buy something, since the check after the loop looks at what it
  // left pending.
  for (const Case& c : {Case{880, 2}, Case{2000, 3}, Case{419, 0}, Case{420, 1}}) {
    SCOPED_TRACE(c.money);
    mTask.mMoney = c.money;
    mHouse.mCells.mCells.clear();
    mHouse.mCells.SetGrid(3, 4);
    mHouse.UpdateUsable();
    Open();
    // Open has just set the sale page, so the buy page is chosen after it and the rows are filled
    // again from the offers.
    mWindow.mPage = 1;
    mWindow.RefreshRows();
    int bought = 0;
    // BuyOne itself has to refresh the button, as nothing else is called between rounds. The bound
    // of ten ends the loop if the button never turns off.
    while (One(1).mDisabled == 0 && bought < 10) {
      ASSERT_TRUE(mWindow.BuyOne(1));
      ++bought;
    }
    EXPECT_EQ(bought, c.units);
    EXPECT_EQ(mWindow.mBuyCost, 420 * bought);
    EXPECT_EQ(mWindow.mOfferedGoods.size(), 2u) << "offers are never used up";
    EXPECT_EQ(CountsOf(mHouse.mCells), Counts{}) << "nothing placed before OK";
  }
  EXPECT_TRUE(mWindow.HasPendingBuy());
}

TEST_F(StoreWindow, CommitsMoveAndPayExactlyWhatWasPlaced) {
  // The edit is made on the copies, prepare then changes the real cells or the money behind the
  // window's back, and the commit has to cope with the difference. ok is false as soon as one
  // pending unit could not be placed.
  struct Case {
    const char* name;
    std::function<void(StoreWindow&)> prepare;  // after the pending goods
    bool sale;
    bool ok;
    Counts store;
    Counts shop;
    int32_t money;
  };
  // A sale leaves the money at 880, because the goods merely move to the shelf. Of the three
  // carrots two are pending; with two taken from the storehouse one can still move, so the shop
  // gets 1 and the commit reports false. A buy of two pays 840 and leaves 40; with 500 the first
  // unit leaves 80, too little for the second.
  const std::vector<Case> cases = {
      {"sale", [](StoreWindow&) {}, true, true, {{kCarrot, 1}}, {{kCarrot, 2}}, 880},
      {"a unit gone from the storehouse stays out of the shop",
       [](StoreWindow& t) {
         t.mHouse.mCells.RemoveItem(kCarrot);
         t.mHouse.mCells.RemoveItem(kCarrot);
       },
       true, false, {}, {{kCarrot, 1}}, 880},
      {"a full shelf leaves the unit in the storehouse",
       [](StoreWindow& t) {
         // A good of 0 marks an empty cell, so both open shelf cells are taken by the time the
         // sale is committed.
         for (StoreCell& cell : t.mShop.mCells.mCells)
           if (cell.mUsable && cell.mGood == 0) cell.mGood = kFlour;
       },
       true, false, {{kCarrot, 3}}, {{kFlour, 2}}, 880},
      {"buy", [](StoreWindow&) {}, false, true, {{kCarrot, 3}, {kWheat, 2}}, {}, 40},
      {"money for one of two places and pays one",
       [](StoreWindow& t) { t.mTask.mMoney = 500; }, false, false, {{kCarrot, 3}, {kWheat, 1}}, {}, 80},
      {"a full storehouse places and pays nothing",
       [](StoreWindow& t) {
         // Three carrots lie in six cells, so three tomatoes take the rest and no wheat fits.
         for (StoreCell& cell : t.mHouse.mCells.mCells)
           if (cell.mUsable && cell.mGood == 0) cell.mGood = kTomato;
       },
       false, false, {{kCarrot, 3}, {kTomato, 3}}, {}, 880},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mTask.mMoney = 880;
    mHouse.mCells.mCells.clear();
    mHouse.mCells.SetGrid(3, 4);
    // UpdateUsable works from the upgrade level, so the level is set first. Three cells would be
    // filled by the carrots alone, leaving no room to buy.
    mHouse.mUpgrade = 1;  // six cells
    mHouse.UpdateUsable();
    mShop.mCells.mCells.clear();
    mShop.mCells.SetGrid(4, 3);
    OpenShelf(2);
    Stock(kCarrot, 3);
    mWindow.mOfferedGoods = {{kWheat, 1}};
    Open();
    if (c.sale) {
      ASSERT_TRUE(mWindow.PutAll(0));
    } else {
      mWindow.mPage = 1;
      ASSERT_TRUE(mWindow.BuyOne(0));
      ASSERT_TRUE(mWindow.BuyOne(0));
    }
    c.prepare(*this);
    EXPECT_EQ(c.sale ? mWindow.CommitSale() : mWindow.CommitBuy(), c.ok);
    EXPECT_EQ(CountsOf(mHouse.mCells), c.store);
    EXPECT_EQ(CountsOf(mShop.mCells), c.shop);
    EXPECT_EQ(mTask.mMoney, c.money);
    // A refused unit does not stay pending: after a partial commit, too, the copies are taken anew
    // from the real cells.
    EXPECT_FALSE(mWindow.HasPendingSale() || mWindow.HasPendingBuy()) << "the copies are the real cells again";
    EXPECT_EQ(mWindow.mStoreCounts, c.store);
  }
}

TEST_F(StoreWindow, CellsAndTabsIncludeTheirEdges) {
  Open();
  // Cell 5 of the four-column shop and cell 4 of the three-column storehouse both lie in column 1
  // of row 1, so a mix-up of columns and rows or a wrong width would move the point.
  const Orvik::Vector2 shop = mWindow.ShopCellPoint(5, false);
  const Orvik::Vector2 store = mWindow.StoreCellPoint(4);
  EXPECT_EQ(store.x, mWindow.mMainPos.x + 17.0f + 72.0f);
  EXPECT_EQ(store.y, mWindow.mMainPos.y + 14.0f + 72.0f);
  struct Hit {
    float dx, dy;
    bool shopIn, storeIn;
  };
  // The offsets count from the cell's point. A shop cell answers from 10 to 50 on both axes and a
  // storehouse cell from 0 to 65, ends included, with half a pixel beyond already outside.
  // Storehouse cells repeat every 72, so a strip between neighbours belongs to neither.
  for (const Hit& h : {Hit{10, 10, true, true}, Hit{50, 50, true, true}, Hit{9.5f, 30, false, true},
                       Hit{50.5f, 30, false, true}, Hit{0, 0, false, true}, Hit{65, 65, false, true},
                       Hit{65.5f, 30, false, false}, Hit{-0.5f, 30, false, false}}) {
    SCOPED_TRACE(testing::Message() << h.dx << "," << h.dy);
    EXPECT_EQ(mWindow.ShopCellHit(5, Orvik::Vector2(shop.x + h.dx, shop.y + h.dy)), h.shopIn);
    EXPECT_EQ(mWindow.StoreCellHit(4, Orvik::Vector2(store.x + h.dx, store.y + h.dy)), h.storeIn);
  }
  struct Tab {
    float x, y;
    int32_t tab;
  };
  // The first tab covers x 20 to 505 and the second 520 to 1005, both from y 14 to 86. The gap
  // between them and anything above or below gives -1.
  for (const Tab& t : {Tab{20, 14, 0}, Tab{505, 86, 0}, Tab{505.5f, 50, -1}, Tab{520, 14, 1}, Tab{1005, 86, 1},
                       Tab{1005.5f, 50, -1}, Tab{300, 13.5f, -1}, Tab{700, 86.5f, -1}}) {
    SCOPED_TRACE(testing::Message() << t.x << "," << t.y);
    EXPECT_EQ(StoreHouseGUI::TabAt(Orvik::Vector2(t.x, t.y)), t.tab);
  }
}

TEST_F(StoreWindow, AnOfferWithoutAPurchasePriceIsNotOffered) {
  mWindow.ClearOffered();
  // Wheat given twice still counts 1, since an offer is a kind and not an amount. Written as
  // uint8_t{0} because a plain 0 would give the braced list two types, and it would not compile.
  for (uint8_t good : {kWheat, GOOD_MONEY, uint8_t{0}, kWheat, kCarrot}) mWindow.AddOffered(good);
  EXPECT_EQ(mWindow.mOfferedGoods, (Counts{{kCarrot, 1}, {kWheat, 1}}));
}

// ---- pixels ----

// The window drawn into a render texture, read back over a sprite's box.
class StoreWindowPixels : public StoreWindow {
 protected:
  StoreWindowPixels() : StoreWindow(true) { mLocale.Load("strings.xml"); }
  // Draws one whole frame and returns the box as four bytes a pixel. The target is created on the
  // first call and used again, with each frame starting from black, so two results differ just by
  // what the test changed in between. Fractions of the box are cut off.
  std::vector<uint8_t> Drawn(const Orvik::Rect& box) {
    TestSupport::GlTestContext& gl = mWorld.Gl();
    if (!mTarget) mTarget = Orvik::_GetTextureManager()->CreateRenderTexture("window");
    Orvik::RenderSystem& render = gl.Render();
    render.mClearColour = Orvik::Colour(0, 0, 0, 1);
    render.BeginFrame();
    render.BeginScene(mTarget);
    mWindow.Draw();
    render.EndScene();
    return gl.Read(mTarget, static_cast<int>(box.left), static_cast<int>(box.top), static_cast<int>(box.Width()),
                   static_cast<int>(box.Height()));
  }
  // Takes the sprite's position as its top left corner and its source size as the drawn size, so
  // it fits sprites drawn without scale.
  static Orvik::Rect BoxOf(const Orvik::Sprite& sprite) {
    return Orvik::Rect(sprite.mPos.x, sprite.mPos.y, sprite.mPos.x + sprite.mSrcRect.Width(),
                       sprite.mPos.y + sprite.mSrcRect.Height());
  }
  // Share of the pixels that differ by more than a little.
  static double Changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size() || a.empty()) return 0.0;
    std::size_t changed = 0;
    for (std::size_t k = 0; k + 3 < a.size(); k += 4)
      if (std::abs(a[k] - b[k]) + std::abs(a[k + 1] - b[k + 1]) + std::abs(a[k + 2] - b[k + 2]) > 30) ++changed;
    return static_cast<double>(changed) / static_cast<double>(a.size() / 4);
  }
  // A plain sum without alpha, so it compares just blocks of the same box.
  static long Light(const std::vector<uint8_t>& block) {
    long sum = 0;
    for (std::size_t k = 0; k + 3 < block.size(); k += 4) sum += block[k] + block[k + 1] + block[k + 2];
    return sum;
  }

  Orvik::LocaleManager mLocale;
  Orvik::Texture* mTarget = nullptr;
};

// At stall level 2 the second half shows its shelves once bought and the
// foundation before; an open row shows its cells where a closed one shows
// its lock; a question box dims everything behind it.
TEST_F(StoreWindowPixels, SecondShelfLocksAndDimmer) {
  ASSERT_TRUE(mWorld.Gl().Ok()) << mWorld.Gl().Error();
  mShop.SetCurrentUpgrade(2);
  Open();
  ASSERT_GT(mWindow.mLeftShelves.size(), 2u);
  ASSERT_NE(mWindow.mLeftShelves[2], nullptr);
  const Orvik::Rect second = BoxOf(*mWindow.mLeftShelves[2]);

  mWindow.mHasLeftShelf = 0;
  const std::vector<uint8_t> foundation = Drawn(second);
  mWindow.mHasLeftShelf = 1;
  mShop.mRightShelfLevel = 0;
  const std::vector<uint8_t> oneRowOpen = Drawn(second);
  // The shelves replace most of the picture, while the locks below cover a small part of it, hence
  // the much lower bound there.
  EXPECT_GT(Changed(foundation, oneRowOpen), 0.2) << "the shelves stand where the foundation was";
  mShop.mRightShelfLevel = 2;
  const std::vector<uint8_t> allOpen = Drawn(second);
  EXPECT_GT(Changed(oneRowOpen, allOpen), 0.02) << "the locks of rows 2 and 3 go";

  const std::vector<uint8_t> before = Drawn(second);
  ASSERT_NE(mWindow.mBuyWin, nullptr);
  // Enabling the box is what shows it. It is disabled again straight after the drawing.
  mWindow.mBuyWin->SetDisabled(false);
  const std::vector<uint8_t> dimmed = Drawn(second);
  mWindow.mBuyWin->SetDisabled(true);
  // At least a fifth of the light has to go: from 1000 to below 800.
  EXPECT_LT(Light(dimmed), Light(before) * 8 / 10) << "the question box dims the window behind it";
}

// On the buy page a unit bought and under the mouse glows; the storehouse's
// rows not yet built stand behind doors.
TEST_F(StoreWindowPixels, AHoveredUnitGlowsAndUnbuiltRowsAreDoors) {
  ASSERT_TRUE(mWorld.Gl().Ok()) << mWorld.Gl().Error();
  mWindow.mOfferedGoods = {{kCarrot, 1}, {kWheat, 1}};
  mHouse.mCost.mLastStep = 3;
  Open();
  mWindow.mPage = 1;
  mWindow.RefreshRows();
  ASSERT_TRUE(mWindow.BuyOne(1));
  const int pending = PendingCell(mWindow.mStoreCells);
  ASSERT_GE(pending, 0);
  const Orvik::Vector2 at = mWindow.StoreCellPoint(static_cast<std::size_t>(pending));
  const Orvik::Rect cell(at.x, at.y, at.x + 64.0f, at.y + 64.0f);
  mWindow.mHoveredCell = -1;
  const long plain = Light(Drawn(cell));
  mWindow.mHoveredCell = pending;
  const long glowing = Light(Drawn(cell));
  mWindow.mHoveredCell = -1;
  // A margin of five percent: a plain sum of 1000 has to rise above 1050.
  EXPECT_GT(glowing, plain + plain / 20) << "the hovered unit is lit";

  const Orvik::Vector2 main = mWindow.mMainPos;
  // Rows and columns are 72 apart. The box skips the first row, which is open at level 0 already,
  // and covers three rows of three cells, 216 by 216.
  const Orvik::Rect rows(main.x, main.y + 72.0f, main.x + 216.0f, main.y + 288.0f);
  mHouse.mUpgrade = 0;
  const std::vector<uint8_t> doors = Drawn(rows);
  // Nothing but the level changes between the two drawings, so Draw has to read it from the
  // storehouse each time and not from the copies taken by Open.
  mHouse.mUpgrade = 3;
  const std::vector<uint8_t> built = Drawn(rows);
  EXPECT_GT(Changed(doors, built), 0.2) << "rows 2 to 4 behind doors at level 0, open at level 3";
}

}  // namespace

