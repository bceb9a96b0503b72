/*
 * Runs a two-page trade window: page 0 moves stored goods to the shop's shelves, page 1 buys
 * offered goods into the storehouse. Opening it copies both grids, and row buttons and cell clicks
 * edit just those copies; CommitSale and CommitBuy change the real grids and then copy them
 * afresh. After an edit the page's total is summed again from its pending cells. Changing page
 * with goods pending raises a question box, whose answer commits or cancels before the page turns.
 * Update handles tabs and cells first and named buttons last.
 */
#include "game/gui/StoreHouseGUI.h"

#include <algorithm>
#include <cstdio>

#include "engine/app/InputManager.h"
#include "engine/gui/Font.h"
#include "engine/gui/FontManager.h"
#include "engine/gui/GuiContainer.h"
#include "engine/gui/GuiElement.h"
#include "engine/gui/GuiImage.h"
#include "engine/gui/GuiManager.h"
#include "engine/gui/GuiText.h"
#include "engine/log/LogManager.h"
#include "engine/log/ReportAssertion.h"
#include "engine/particle/ParticleManager.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/render/RenderData.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteManager.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaScript.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundManager.h"
#include "game/entity/EntityShop.h"
#include "game/entity/EntityStorehouse.h"
#include "game/entity/StoreCellManager.h"
#include "game/game/FrameSequences.h"
#include "game/game/Level.h"
#include "game/game/LevelCodes.h"
#include "game/game/LevelTaskInfo.h"
#include "game/gui/EducationHolder.h"
#include "game/gui/GamePanel.h"
#include "game/main/Main.h"
#include "game/pers/PersManager.h"
#include "game/records/TableCost.h"
#include "game/util/GameFlags.h"

namespace {

constexpr int32_t kShelfRows = 3;

// All four edges count as inside.
bool Inside(const Orvik::Vector2& p, float left, float top, float right, float bottom) {
  return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
}

void SetButton(Orvik::GuiElement* button, bool visible, bool enabled) {
  if (!button) return;
  button->mVisible = visible ? 1 : 0;
  button->mDisabled = enabled ? 0 : 1;
}

int32_t CellCount(const std::map<uint8_t, int32_t>& map) { return static_cast<int32_t>(map.size()); }

// Rows follow the map's ascending keys: with goods 2 and 7, row 0 is 2 and row 1 is 7, and once 2
// is erased row 0 becomes 7. A row number therefore holds only until the next edit. On false, good
// is left as it was.
bool RowGood(const std::map<uint8_t, int32_t>& map, int32_t row, uint8_t& good) {
  if (row < 0 || row >= CellCount(map)) return false;
  good = std::next(map.begin(), row)->first;
  return true;
}

}  // namespace

// ---- life ----

StoreHouseGUI::StoreHouseGUI() = default;

StoreHouseGUI::~StoreHouseGUI() {
  if (Orvik::ParticleManager* particles = Orvik::ParticleManager::Instance()) {
    particles->ClearQueue(mLeftQueue);
    particles->ClearQueue(mRightQueue);
    particles->ClearQueue(mStoreQueue);
  }
}

void StoreHouseGUI::AddOffered(uint8_t good) {
  // A good without a purchase price (money) cannot be bought.
  const TableCost* costs = TableCost::Instance();
  // Without a cost table the price test is skipped. emplace keeps an existing entry, so a good
  // offered twice still gets one row; the 1 is no stock count, as buying does not lower it.
  if (good == 0 || good == GOOD_MONEY || (costs && costs->GetBuyPrice(good) <= 0)) return;
  mOfferedGoods.emplace(good, 1);
}

void StoreHouseGUI::Load() {
  Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance();
  // The null tests here and below let Load run again without creating the sprite, the windows or
  // the effects a second time.
  if (sprites && !mDimmer) {
    mDimmer = sprites->CreateSprite("empty");
    if (mDimmer) mDimmer->SetColour(0.0f, 0.0f, 0.0f, 0.6f);
  }
  Orvik::GuiManager* gui = Orvik::GuiManager::Instance();
  if (gui && !mStoreShop) {
    mStoreShop = gui->CreateContainer(kLayout, "StoreShop", gui);
    mSaleWin = gui->CreateContainer(kLayout, "SaleWin", gui);
    mBuyWin = gui->CreateContainer(kLayout, "BuyWin", gui);
    for (Orvik::GuiContainer* box : {mStoreShop, mSaleWin, mBuyWin})
      if (box) box->SetDisabled(true);
  }
  LoadPictures();
  Orvik::ParticleManager* particles = Orvik::ParticleManager::Instance();
  if (particles && !mShopHighlight) {
    mShopHighlight = particles->CreatePrototype("selected01.particle", "selected01");
    mStoreHighlight = particles->CreatePrototype("selected02.particle", "selected02");
  }
  if (mStoreShop) {
    // The layout names the buttons by row, starting at 1: "1_one" and "1_all" go into array slot
    // 0.
    for (int n = 1; n <= kRowButtons; ++n) {
      const std::string number = std::to_string(n);
      Orvik::GuiElement* one = mStoreShop->GetByName(number + "_one");
      Orvik::GuiElement* all = mStoreShop->GetByName(number + "_all");
      // A row lacking either button is left out.
      mOneButtons[static_cast<std::size_t>(n - 1)] = one && all ? one : nullptr;
      mAllButtons[static_cast<std::size_t>(n - 1)] = one && all ? all : nullptr;
    }
    mOkButton = mStoreShop->GetByName("StoreShop_OK");
    mCancelButton = mStoreShop->GetByName("StoreShop_Cancel");
    mTitleShop = mStoreShop->GetByName("TitleShop");
    mTitleStorehouse = mStoreShop->GetByName("TitleStorehouse");
    mTitle = mStoreShop->GetByName("title");
    mLockBuyPage = mStoreShop->GetByName("LockBuyPage");
    // The titles' areas are kept as the layout gave them, because SetPageLook moves a title from
    // this base and not from where it last stood.
    if (auto* text = dynamic_cast<Orvik::GuiText*>(mTitleShop)) mTitleShopRect = text->mArea;
    if (auto* text = dynamic_cast<Orvik::GuiText*>(mTitleStorehouse)) mTitleStorehouseRect = text->mArea;
  }
}

// ---- page look ----

void StoreHouseGUI::SetPageLook() {
  // The new area is worked out from the saved rectangle, so turning pages many times does not add
  // up the shifts. The title of the page not shown is the one moved by mTitleShift; the other goes
  // back to its base.
  auto setTitle = [](Orvik::GuiElement* element, const Orvik::Rect& rect, const Orvik::Vector2& shift) {
    if (auto* text = dynamic_cast<Orvik::GuiText*>(element))
      text->mArea = Orvik::Rect(rect.left + shift.x, rect.top + shift.y, rect.right + shift.x, rect.bottom + shift.y);
  };
  auto setBar = [this](const Orvik::Rect& rect) {
    if (auto* image = dynamic_cast<Orvik::GuiImage*>(mTitle)) image->SetSrcRect(rect);
  };
  auto setFrame = [this](const Orvik::Rect& rect) {
    if (!mStoreShop) return;
    mStoreShop->mSrcRect = rect;
    mStoreShop->SetWinSize(mStoreShop->mFrame.WinSize, mStoreShop->mFrame.AngleScrSize);
  };
  const Orvik::Vector2 none;
  if (mPage == 0) {
    setBar(Orvik::Rect(0.0f, 681.0f, 1024.0f, 769.0f));
    setFrame(Orvik::Rect(739.0f, 926.0f, 881.0f, 1024.0f));
    setTitle(mTitleStorehouse, mTitleStorehouseRect, mTitleShift);
    setTitle(mTitleShop, mTitleShopRect, none);
  } else {
    setTitle(mTitleShop, mTitleShopRect, mTitleShift);
    setTitle(mTitleStorehouse, mTitleStorehouseRect, none);
    setBar(Orvik::Rect(0.0f, 770.0f, 1024.0f, 858.0f));
    setFrame(Orvik::Rect(881.0f, 926.0f, 1024.0f, 1024.0f));
  }
}

// ---- opening and closing ----

void StoreHouseGUI::TakeCopies() {
  // Emptied first, so a missing storehouse or shop leaves no cells or rows from before. Any
  // pending edits are thrown away here, which is how the commits drop what they could not place.
  mStoreCells.Clear();
  mShopCells.Clear();
  mStoreCounts.clear();
  if (mStorehouseEntity) {
    mStoreCounts = mStorehouseEntity->mCells.GetItemCounts();
    mStoreCells.Take(mStorehouseEntity->mCells);
  }
  if (mShopEntity) mShopCells.Take(mShopEntity->mCells);
}

void StoreHouseGUI::SetEnabled(bool en) {
  Blank::SetEnabled(en);
  // Closing leaves the copies as they are; they are replaced at the next opening, before they are
  // used again.
  if (!en) {
    for (Orvik::GuiContainer* box : {mStoreShop, mBuyWin, mSaleWin})
      if (box) box->SetDisabled(true);
    StopGlows();
    if (GamePanel* panel = GamePanel::Instance()) panel->SetCurrentByType(0);
    return;
  }
  if (mStoreShop) mStoreShop->SetDisabled(false);
  if (mBuyWin) mBuyWin->SetDisabled(true);
  if (mSaleWin) mSaleWin->SetDisabled(true);
  mJustOpened = true;
  mPage = 0;
  SetPageLook();
  mSaleValue = 0;
  mBuyCost = 0;
  mLevelReported = false;
  // The entities are looked up at each opening, and the copies must be taken after that, since
  // TakeCopies reads through these two pointers.
  Level* level = Level::Instance();
  mStorehouseEntity = level ? level->GetStorehouse() : nullptr;
  mShopEntity = level ? level->GetShop() : nullptr;
  mHasLeftShelf = mShopEntity && mShopEntity->RightShelvesBought();
  TakeCopies();
  mHoveredCell = -1;
  mLastHoveredCell = -1;
  StopGlows();
  // With nothing on offer the buying page is locked: its title is faint, the lock is shown, and
  // Update ignores a click on its tab.
  const bool locked = mOfferedGoods.empty();
  if (mLockBuyPage) mLockBuyPage->mVisible = locked ? 1 : 0;
  if (mTitleStorehouse) mTitleStorehouse->SetColour(Orvik::Colour(1.0f, 1.0f, 1.0f, locked ? 0.2f : 1.0f));
  if (mStoreShop) {
    mStoreShop->SetDisabled(false);
    for (Orvik::GuiElement* child : mStoreShop->mChildren) child->ClearMouseState();
    RefreshRows();
    mStoreShop->Update();
    // Enabled once the opening click's button is up.
    mStoreShop->SetDisabled(true);
  }
}

// ---- rows ----

bool StoreHouseGUI::TutorialLocked() const {
  // Locks the buttons on level 1 while the tutorial is enabled and its current tip exists. Each
  // missing piece on the way, from the task to the tip, means no lock, so the window stays usable
  // without a tutorial.
  const LevelTaskInfo* task = LevelTaskInfo::Instance();
  if (!task || task->mLevel != 1) return false;
  const Main* main = Main::Instance();
  const EducationHolder* holder = main ? main->mEducation : nullptr;
  if (!holder || !holder->mEducation || holder->mEnabled == 0) return false;
  // Read only a tip that exists: a missing one is no lock, and no report.
  const Education& education = *holder->mEducation;
  const auto group = education.mGroups.find(education.mIGroup);
  if (group == education.mGroups.end()) return false;
  const int32_t local = group->second.mILocal;
  if (local < 0 || static_cast<std::size_t>(local) >= group->second.events.size()) return false;
  // A start time of exactly -1 leaves the window unlocked; any other value locks it.
  return group->second.events[static_cast<std::size_t>(local)].startTime != -1.0f;
}

bool StoreHouseGUI::TutorialShade() const {
  // Decides the darkening alone and disables no button. It applies to levels 1 and 21, while group
  // 1 is current and still on its first tip, so it can be off while TutorialLocked is on, and the
  // other way round.
  const LevelTaskInfo* task = LevelTaskInfo::Instance();
  const Main* main = Main::Instance();
  const EducationHolder* holder = main ? main->mEducation : nullptr;
  if (!task || !holder || !holder->mEducation) return false;
  const Education& education = *holder->mEducation;
  if (task->mLevel != 1 && task->mLevel != 21) return false;
  if (education.mIGroup != 1) return false;
  const auto group = education.mGroups.find(1);
  // A finished group keeps its index: its shade goes with its last tip.
  if (group == education.mGroups.end() || group->second.mILocal != 0 || group->second.done != 0) return false;
  // Only under a tip on its way: a tip that waits for a stored good shades nothing.
  return holder->HasActiveTip();
}

void StoreHouseGUI::RefreshRows() {
  const int32_t count = CellCount(mPage == 0 ? mStoreCounts : mOfferedGoods);
  // Learned once, before any button has been shifted. Comparing with it later tells whether a
  // button already stands in its buying place, so calling this every frame moves it once. The rows
  // must share this x in the layout, because the first row's value is used for all.
  if (!mHomeKnown && mOneButtons[0]) {
    mHomeX = mOneButtons[0]->mLocalPos.x;
    mHomeKnown = true;
  }
  const bool locked = TutorialLocked();
  const int32_t money = Money();
  const TableCost* costs = TableCost::Instance();
  for (int32_t i = 0; i < kRowButtons; ++i) {
    Orvik::GuiElement* one = mOneButtons[static_cast<std::size_t>(i)];
    Orvik::GuiElement* all = mAllButtons[static_cast<std::size_t>(i)];
    if (!one || !all) continue;
    // The parent's place on the screen, taken before mLocalPos changes: with mPos.x 300 and
    // mLocalPos.x 120 it is 180. Adding the new local x to it below moves the button at once,
    // without waiting for a layout update.
    const float parentX = one->mPos.x - one->mLocalPos.x;
    if (i >= count) {
      SetButton(one, false, false);
      SetButton(all, false, false);
    } else if (mPage == 0) {
      SetButton(one, true, true);
      SetButton(all, true, true);
      if (one->mLocalPos.x != mHomeX) one->mLocalPos.x -= kBuyShift;
      // With the shelves full the rows stay visible but do not answer, so the player still sees
      // what is stored.
      if (!HasFreeShopCell()) {
        SetButton(one, true, false);
        SetButton(all, true, false);
      }
    } else {
      SetButton(one, true, true);
      if (one->mLocalPos.x == mHomeX) one->mLocalPos.x += kBuyShift;
      SetButton(all, false, false);
      if (!HasFreeStoreCell()) one->mDisabled = 1;
      uint8_t good = 0;
      if (GetBuyRowGood(i, good)) {
        // Goods already pending count against the money: with 100 in hand and 70 pending, a good
        // at 30 can still be added, while one at 40 makes 110 and its button is disabled.
        const int64_t price = costs ? costs->GetBuyPrice(good) : 0;
        // Unsigned, as the money is: a purchase never waits unpaid.
        if (static_cast<uint32_t>(mBuyCost + price) > static_cast<uint32_t>(money)) one->mDisabled = 1;
      }
    }
    one->mPos.x = parentX + one->mLocalPos.x;
    // Comes last so that the lock overrides whatever the page's own rules enabled.
    if (locked) {
      one->mDisabled = 1;
      all->mDisabled = 1;
    }
  }
}

void StoreHouseGUI::UpdateOkCancel() {
  if (!mOkButton) {
    Orvik::LogManager::LogAlways("Ошибка обращения к элементу кнопки OK");
  } else {
    // OK needs something pending on the page shown; Cancel stays available, as it also serves to
    // close the window.
    mOkButton->mDisabled = (mPage == 1 ? HasPendingBuy() : HasPendingSale()) ? 0 : 1;
  }
  if (!mCancelButton) {
    Orvik::LogManager::LogAlways("Ошибка обращения к элементу кнопки Cancel");
  } else {
    mCancelButton->mDisabled = 0;
  }
  // Applied after the normal rules, which would otherwise enable the buttons again.
  if (TutorialLocked()) {
    if (mOkButton) mOkButton->mDisabled = 1;
    if (mCancelButton) mCancelButton->mDisabled = 1;
  }
}

bool StoreHouseGUI::GetSaleRowGood(int32_t row, uint8_t& good) const { return RowGood(mStoreCounts, row, good); }
bool StoreHouseGUI::GetBuyRowGood(int32_t row, uint8_t& good) const { return RowGood(mOfferedGoods, row, good); }

void StoreHouseGUI::RecalcSaleValue() {
  const TableCost* costs = TableCost::Instance();
  // Summed from the pending cells each time and not adjusted per edit, so the total cannot drift
  // from what the shelves show. Two pending goods at 15 and one at 20 give 50; without a cost
  // table it is 0.
  int32_t sum = 0;
  for (std::size_t i = 0; i < mShopCells.cells.size(); ++i)
    if (mShopCells.IsPending(i) && costs) sum += costs->GetSalePrice(mShopCells.cells[i].mGood);
  mSaleValue = sum;
}

void StoreHouseGUI::RecalcBuyCost() {
  const TableCost* costs = TableCost::Instance();
  // Works as RecalcSaleValue does, but over the storehouse copy and with purchase prices.
  int32_t sum = 0;
  for (std::size_t i = 0; i < mStoreCells.cells.size(); ++i)
    if (mStoreCells.IsPending(i) && costs) sum += costs->GetBuyPrice(mStoreCells.cells[i].mGood);
  mBuyCost = sum;
}

int32_t StoreHouseGUI::Money() const {
  const LevelTaskInfo* task = LevelTaskInfo::Instance();
  return task ? task->mMoney : 0;
}

// ---- editing ----

bool StoreHouseGUI::PutOne(int32_t row) {
  // Played before the checks, so a click that moves nothing is still heard.
  Orvik::SoundManager::PlayOnce("click_button");
  uint8_t good = 0;
  if (!GetSaleRowGood(row, good)) return false;
  const int32_t cell = mShopCells.FirstFree();
  if (cell < 0) return false;
  // Filling a free cell with its usable byte set is what makes it pending: it counts in the total
  // and can be taken back, while the real shelf is untouched.
  StoreCell& target = mShopCells.cells[static_cast<std::size_t>(cell)];
  target.mGood = good;
  target.mUsable = 1;
  // The find cannot fail, as the good was just read from this same map. The last unit takes the
  // entry with it, so no row with a count of zero remains and the rows below move up.
  auto entry = mStoreCounts.find(good);
  if (entry->second <= 1) {
    mStoreCounts.erase(entry);
  } else {
    --entry->second;
  }
  RecalcSaleValue();
  RefreshRows();
  return true;
}

bool StoreHouseGUI::PutAll(int32_t row) {
  uint8_t good = 0;
  if (!GetSaleRowGood(row, good)) return false;
  bool moved = false;
  for (std::size_t i = 0; i < mShopCells.cells.size(); ++i) {
    if (!mShopCells.IsFree(i)) continue;
    // Looked up again on each pass, because the entry may have been erased by the one before. The
    // loop ends when the units or the free cells run out: 5 units and 3 free cells leave 3 pending
    // and 2 in the row.
    auto entry = mStoreCounts.find(good);
    if (entry == mStoreCounts.end()) break;
    mShopCells.cells[i].mGood = good;
    mShopCells.cells[i].mUsable = 1;
    moved = true;
    if (entry->second < 2) {
      mStoreCounts.erase(entry);
      RefreshRows();
    } else {
      --entry->second;
    }
    RecalcSaleValue();
    RefreshRows();
  }
  // True as soon as one unit moved, even if some of the good stayed behind.
  return moved;
}

bool StoreHouseGUI::BuyOne(int32_t row) {
  Orvik::SoundManager::PlayOnce("click_button");
  uint8_t good = 0;
  if (!GetBuyRowGood(row, good)) return false;
  // Money is not looked at here: RefreshRows disables the rows that cost too much, and CommitBuy
  // counts again before paying. The offer itself does not shrink, so the same row can be used
  // repeatedly.
  const int32_t cell = mStoreCells.FirstFree();
  if (cell < 0) return false;
  StoreCell& target = mStoreCells.cells[static_cast<std::size_t>(cell)];
  target.mGood = good;
  target.mUsable = 1;
  RecalcBuyCost();
  RefreshRows();
  return true;
}

bool StoreHouseGUI::TakeBack(int32_t index) {
  // Each page edits one copy: page 0 the shop's, page 1 the storehouse's. Goods that were there
  // when the copy was taken are not pending and cannot be taken back.
  CellCopy& copy = mPage == 0 ? mShopCells : mStoreCells;
  if (index < 0 || static_cast<std::size_t>(index) >= copy.cells.size() ||
      !copy.IsPending(static_cast<std::size_t>(index)))
    return false;
  StoreCell& cell = copy.cells[static_cast<std::size_t>(index)];
  // Done before the cell is emptied, as the good is the key. If its last unit had left the list,
  // the new entry starts at 0 and becomes 1, and the row appears again.
  if (mPage == 0) ++mStoreCounts[cell.mGood];
  // The usable byte stays set, so the cell is free again and not locked like one that was occupied
  // at opening.
  cell.mGood = 0;
  Orvik::SoundManager::PlayOnce("Product_pick");
  if (mPage == 0) {
    RecalcSaleValue();
  } else {
    RecalcBuyCost();
  }
  RefreshRows();
  return true;
}

bool StoreHouseGUI::CancelSale() {
  Orvik::SoundManager::PlayOnce("click_button");
  // Returns each pending unit to the counts, undoing PutOne and PutAll; the real grids have
  // nothing to undo, since they were not changed.
  for (std::size_t i = 0; i < mShopCells.cells.size(); ++i) {
    if (!mShopCells.IsPending(i)) continue;
    ++mStoreCounts[mShopCells.cells[i].mGood];
    mShopCells.cells[i].mGood = 0;
  }
  RecalcSaleValue();
  RefreshRows();
  return true;
}

bool StoreHouseGUI::CancelBuy() {
  Orvik::SoundManager::PlayOnce("click_button");
  // Emptying the cells is enough, because BuyOne took nothing from the offer and no money has been
  // spent yet.
  for (std::size_t i = 0; i < mStoreCells.cells.size(); ++i)
    if (mStoreCells.IsPending(i)) mStoreCells.cells[i].mGood = 0;
  RecalcBuyCost();
  return true;
}

bool StoreHouseGUI::CommitSale() {
  bool ok = true;
  StoreCellManager* store = mStorehouseEntity ? &mStorehouseEntity->mCells : nullptr;
  StoreCellManager* shop = mShopEntity ? &mShopEntity->mCells : nullptr;
  // A unit that cannot be placed is skipped and the rest are still tried. It remains in the
  // storehouse, and the fresh copies taken afterwards show it among the stored goods again.
  for (std::size_t i = 0; i < mShopCells.cells.size(); ++i) {
    if (!mShopCells.IsPending(i)) continue;
    const uint8_t good = mShopCells.cells[i].mGood;
    // The unit leaves the storehouse only once the shelf holds it: never
    // lost on the way, never in both.
    if (!store || !shop || !store->HasItem(good) || !shop->PutItem(good)) {
      ok = false;
      continue;
    }
    store->RemoveItem(good);
    mShopCells.cells[i].mGood = 0;
    // With both bytes zero the cell is neither pending nor free, so the total drops the unit and
    // nothing new can be put in this cell before the copies are renewed.
    mShopCells.cells[i].mUsable = 0;
    RecalcSaleValue();
  }
  TakeCopies();
  RecalcSaleValue();
  return ok;
}

bool StoreHouseGUI::CommitBuy() {
  bool ok = true;
  StoreCellManager* store = mStorehouseEntity ? &mStorehouseEntity->mCells : nullptr;
  const TableCost* costs = TableCost::Instance();
  const int64_t money = Money();
  int64_t paid = 0;
  // Stops at the first unit that fails, unlike a sale. With 100 in hand and prices 60, 50 and 30,
  // the first is bought, the second would make 110 and ends the loop, and the third is not tried
  // although it would fit.
  for (std::size_t i = 0; i < mStoreCells.cells.size(); ++i) {
    if (!mStoreCells.IsPending(i)) continue;
    const uint8_t good = mStoreCells.cells[i].mGood;
    const int64_t price = costs ? costs->GetBuyPrice(good) : 0;
    // Only what the money covers is placed, and only what is placed is paid.
    if (!store || paid + price > money || !store->PutItem(good)) {
      ok = false;
      break;
    }
    paid += price;
    mStoreCells.cells[i].mGood = 0;
    RecalcBuyCost();
  }
  // Paid in one sum after the loop, so the money read at the start stays valid for every
  // comparison in it.
  if (LevelTaskInfo* task = LevelTaskInfo::Instance(); paid > 0 && task) task->Spend(paid);
  TakeCopies();
  RecalcBuyCost();
  return ok;
}

// ---- frame ----

void StoreHouseGUI::SwitchPage(uint8_t page) {
  // Does not look for pending goods: Update calls this when there are none to settle and otherwise
  // opens the question box.
  Orvik::SoundManager::PlayOnce("click_button");
  mPage = page;
  SetPageLook();
  RefreshRows();
}

void StoreHouseGUI::StopGlows() {
  for (Orvik::ParticleSystem** glow : {&mShopGlow, &mStoreGlow}) {
    if (!*glow) continue;
    // The glow pointers do not own their effects, the queues do. The address is compared with the
    // queued ones before it is used, so an effect that has already left its queue is forgotten
    // without being touched.
    bool running = false;
    for (Orvik::ParticleQueue* queue : {&mLeftQueue, &mRightQueue, &mStoreQueue})
      for (const auto& copy : *queue)
        if (copy.get() == *glow) running = true;
    if (running) (*glow)->Stop();
    *glow = nullptr;
  }
}

Orvik::Vector2 StoreHouseGUI::ShopCellPoint(std::size_t index, bool forDrawing) const {
  const int32_t columns = mShopCells.columns;
  const int32_t c = static_cast<int32_t>(index) % columns;
  const int32_t r = static_cast<int32_t>(index) / columns;
  const bool first = c < 2;
  std::size_t level = 0;
  if (forDrawing && mShopEntity) level = mShopEntity->mUpgrade;
  const Orvik::Sprite* shelf = At(first ? mRightShelves : mLeftShelves, level);
  // Each row is split between two shelves, the first two columns on one and the rest on the other,
  // and both use the same box offsets. With 4 columns, cell 5 is column 1 of row 1 and gets offset
  // 3; cell 7 is column 3 of row 1 and also gets 3, but from the other shelf's position.
  const int32_t offset = (columns - 2) * r + c - (first ? 0 : 2);
  Orvik::Vector2 point = shelf ? shelf->mPos : Orvik::Vector2();
  // An offset beyond the table leaves the point at the shelf's own position.
  if (offset >= 0 && static_cast<std::size_t>(offset) < mBoxOffset.size()) {
    point.x += mBoxOffset[static_cast<std::size_t>(offset)].x;
    point.y += mBoxOffset[static_cast<std::size_t>(offset)].y;
  }
  return point;
}

Orvik::Vector2 StoreHouseGUI::StoreCellPoint(std::size_t index) const {
  const int32_t columns = mStoreCells.columns;
  // Remainder and quotient are taken as integers before the conversion: with 5 columns, cell 7
  // stands at column 2 of row 1.
  const float c = static_cast<float>(static_cast<int32_t>(index) % columns);
  const float r = static_cast<float>(static_cast<int32_t>(index) / columns);
  return Orvik::Vector2(mMainPos.x + kStoreCellX + kStoreCellStep * c, mMainPos.y + kStoreCellY + kStoreCellStep * r);
}

int32_t StoreHouseGUI::TabAt(const Orvik::Vector2& p) {
  // The result is the page number the tab stands for, or -1 when the point is on neither.
  if (Inside(p, kSaleTabLeft, kTabTop, kSaleTabRight, kTabBottom)) return 0;
  if (Inside(p, kBuyTabLeft, kTabTop, kBuyTabRight, kTabBottom)) return 1;
  return -1;
}

bool StoreHouseGUI::ShopCellHit(std::size_t index, const Orvik::Vector2& p) const {
  const Orvik::Vector2 at = ShopCellPoint(index, false);
  // The target is the inner square from 10 to 50 on both axes, so the rim of a shelf box does not
  // react.
  return Inside(p, at.x + 10.0f, at.y + 10.0f, at.x + 50.0f, at.y + 50.0f);
}

bool StoreHouseGUI::StoreCellHit(std::size_t index, const Orvik::Vector2& p) const {
  const Orvik::Vector2 at = StoreCellPoint(index);
  return Inside(p, at.x, at.y, at.x + 65.0f, at.y + 65.0f);
}

void StoreHouseGUI::HoverAndClickCells(const Orvik::Vector2& mouse, bool click) {
  const bool sale = mPage == 0;
  CellCopy& copy = sale ? mShopCells : mStoreCells;
  Orvik::ParticleManager* particles = Orvik::ParticleManager::Instance();
  for (std::size_t i = 0; i < copy.cells.size(); ++i) {
    // Goods that were there at opening do not react to the mouse; those placed since do.
    if (!copy.IsPending(i)) continue;
    if (!(sale ? ShopCellHit(i, mouse) : StoreCellHit(i, mouse))) continue;
    mHoveredCell = static_cast<int32_t>(i);
    Orvik::ParticleSystem*& glow = sale ? mShopGlow : mStoreGlow;
    const Orvik::ParticlePrototype* effect = sale ? mShopHighlight : mStoreHighlight;
    // A glow is made only while none is held. Update stops the held one when the hovered cell
    // changes, so another cell gets its own on a later frame.
    if (!glow && effect && particles) {
      const Orvik::Vector2 at = sale ? ShopCellPoint(i, false) : StoreCellPoint(i);
      // Must match the column split in ShopCellPoint, because the two shelves are drawn at
      // different times and each draws its own queue.
      const bool firstShelf = static_cast<int32_t>(i) % copy.columns < 2;
      Orvik::ParticleQueue& queue = !sale ? mStoreQueue : (firstShelf ? mRightQueue : mLeftQueue);
      glow = particles->AddToQueue(queue, *effect);
      glow->SetPosition(Orvik::Vector2(at.x + 30.0f, at.y + 30.0f));
    }
    if (click) {
      TakeBack(static_cast<int32_t>(i));
      // TakeBack has just changed the cells and rows, so one click handles one cell and the search
      // ends.
      break;
    }
  }
}

bool StoreHouseGUI::Update(Real eltime) {
  UpdateOkCancel();
  RefreshRows();
  // Cleared each frame and set again by HoverAndClickCells, so leaving a cell is noticed below as
  // a change to -1.
  mHoveredCell = -1;
  const Orvik::InputManager* input = Orvik::InputManager::Instance();
  // The button has just been released: the press that opened the window is over, and from here the
  // window may take clicks.
  if (mJustOpened && input && input->mLeftButton == 0 && input->mPrevLeftButton != 0) {
    if (mStoreShop) mStoreShop->SetDisabled(false);
    mJustOpened = false;
  }
  // Once the opening click is over, also a window opened with the button
  // already up takes its clicks.
  if (mJustOpened && input && input->mLeftButton == 0 && input->mPrevLeftButton == 0) {
    if (mStoreShop) mStoreShop->SetDisabled(false);
    mJustOpened = false;
  }
  const Orvik::Vector2 mouse = Orvik::GuiMousePosition();
  // True on the frame the button goes down, not while it is held, so one press cannot act on
  // several frames.
  const bool click = input && input->mLeftButton != 0 && input->mPrevLeftButton == 0 && !gClickLocked;
  // While a question box is open, tabs and cells are left alone; the pending goods must not change
  // before it is answered.
  const bool boxShown = (mSaleWin && !mSaleWin->mDisabled) || (mBuyWin && !mBuyWin->mDisabled);
  bool tabHandled = false;
  const int32_t tab = click && !boxShown ? TabAt(mouse) : -1;
  if (tab == 0) {
    tabHandled = true;
    if (mPage == 1 && HasPendingBuy()) {
      // The page does not turn yet. The main window is disabled under the box, and HandleButtons
      // turns the page after the answer.
      if (mBuyWin) mBuyWin->SetDisabled(false);
      if (mStoreShop) mStoreShop->SetDisabled(true);
    } else {
      SwitchPage(0);
    }
  }
  if (tab == 1 && !tabHandled && !mOfferedGoods.empty()) {
    if (mPage == 0 && HasPendingSale()) {
      if (mSaleWin) mSaleWin->SetDisabled(false);
      if (mStoreShop) mStoreShop->SetDisabled(true);
    } else {
      SwitchPage(1);
    }
  }
  // A press already used for tab 0 is not passed on to a cell, though hovering still works on that
  // frame.
  if (!boxShown) HoverAndClickCells(mouse, click && !tabHandled);
  if (mHoveredCell != mLastHoveredCell) StopGlows();
  mLastHoveredCell = mHoveredCell;
  if (Orvik::ParticleManager* particles = Orvik::ParticleManager::Instance()) {
    particles->UpdateQueue(mLeftQueue, eltime);
    particles->UpdateQueue(mRightQueue, eltime);
    particles->UpdateQueue(mStoreQueue, eltime);
  }
  HandleButtons();
  return true;
}

void StoreHouseGUI::HandleButtons() {
  const std::string clicked = ClickedName();
  if (clicked.empty()) return;
  if (clicked == "SaleOK" || clicked == "SaleCancel") {
    Orvik::SoundManager::PlayOnce("click_button");
    // Both answers leave nothing pending before the page turns: OK commits and copies the grids
    // afresh, Cancel returns the units to the rows.
    if (clicked == "SaleOK") {
      CommitSale();
    } else {
      CancelSale();
    }
    mSaleValue = 0;
    if (mSaleWin) mSaleWin->SetDisabled(true);
    if (mStoreShop) mStoreShop->SetDisabled(false);
    mPage = 1;
    SetPageLook();
    RefreshRows();
  } else if (clicked == "BuyOK" || clicked == "BuyCancel") {
    Orvik::SoundManager::PlayOnce("click_button");
    if (clicked == "BuyOK") {
      CommitBuy();
    } else {
      CancelBuy();
    }
    mBuyCost = 0;
    if (mBuyWin) mBuyWin->SetDisabled(true);
    if (mStoreShop) mStoreShop->SetDisabled(false);
    mPage = 0;
    SetPageLook();
    RefreshRows();
  } else if (clicked == "StoreShop_OK") {
    Orvik::SoundManager::PlayOnce("click_button");
    // The button serves both pages, so the page shown decides which commit runs. It runs before
    // the dialog is closed.
    if (mPage == 1) {
      CommitBuy();
    } else {
      CommitSale();
    }
    ShowDialog(GMT_NONE);
    PersManager* pers = PersManager::Instance();
    // Set after OK on either page when no buyers are out; Cancel leaves the timer alone.
    if (pers && pers->mBuyersOut == 0) pers->mBuyerTimer = 10.0f;
    return;
  } else if (clicked == "StoreShop_Cancel") {
    Orvik::SoundManager::PlayOnce("click_button");
    if (mPage == 1) {
      CancelBuy();
    } else {
      CancelSale();
    }
    ShowDialog(GMT_NONE);
    return;
  }
  // Goods beyond the number of button rows have no button, so the loop must not run past the
  // arrays.
  const int32_t count = std::min<int32_t>(CellCount(mPage == 0 ? mStoreCounts : mOfferedGoods), kRowButtons);
  for (int32_t i = 0; i < count; ++i) {
    const Orvik::GuiElement* one = mOneButtons[static_cast<std::size_t>(i)];
    const Orvik::GuiElement* all = mAllButtons[static_cast<std::size_t>(i)];
    if (!one || !all) continue;
    if (clicked == one->mName) {
      if (mPage == 1) {
        BuyOne(i);
      } else {
        PutOne(i);
      }
      Orvik::SoundManager::PlayOnce("Product_put");
      // Returns at once, because the edit may have removed a row and the following indexes would
      // then mean other goods.
      return;
    }
    if (clicked == all->mName) {
      if (mPage == 0) PutAll(i);
      Orvik::SoundManager::PlayOnce("Product_put");
      return;
    }
  }
}

// ---- drawing ----

void StoreHouseGUI::DrawShopCells(bool firstShelf, const Orvik::Vector2&) {
  Orvik::ParticleManager* particles = Orvik::ParticleManager::Instance();
  bool queueDrawn = false;
  for (std::size_t i = 0; i < mShopCells.cells.size(); ++i) {
    const bool first = static_cast<int32_t>(i) % mShopCells.columns < 2;
    // One call draws one shelf's cells, since DrawBuy paints other pieces between the two shelves.
    if (first != firstShelf) continue;
    const StoreCell& cell = mShopCells.cells[i];
    const Orvik::Vector2 p = ShopCellPoint(i, true);
    if (cell.mUsable) DrawAt(mTempWindowShop, p.x, p.y + 5.0f);
    // Drawn once per call, at the shelf's first cell: after that cell's backing and before its
    // good, so the glow does not cover the good.
    if (!queueDrawn && particles) {
      particles->DrawQueue(firstShelf ? mRightQueue : mLeftQueue);
      queueDrawn = true;
    }
    const int frame = cell.mGood ? GetGoodImageIndex(cell.mGood) : -1;
    if (frame < 0) continue;
    // Goods already on the shelf use one set of pictures and pending ones another, moved by 5; the
    // hovered pending good is drawn a second time as a glow on top.
    if (!cell.mUsable) {
      DrawFrame(mShopListObj, frame, p.x, p.y);
    } else {
      DrawFrame(mShopListObj1, frame, p.x + 5.0f, p.y + 5.0f);
      if (static_cast<int32_t>(i) == mHoveredCell) DrawGlowing(mShopListObj1, frame, p.x + 5.0f, p.y + 5.0f);
    }
  }
}

void StoreHouseGUI::DrawBuy() {
  EntityShop* shop = mShopEntity;
  const std::size_t level = shop ? shop->mUpgrade : 0;
  // The stall's front half is always there; its second half once bought.
  const int32_t firstOpen = shop ? shop->mLeftShelfLevel + 1 : 0;
  const int32_t secondOpen = shop ? shop->mRightShelfLevel + 1 : 0;
  // Drawn from back to front: shelf, locks, goods, then the stand over them. Changing this order
  // changes what covers what.
  Orvik::Sprite* first = At(mRightShelves, level);
  DrawOwn(first);
  const Orvik::Vector2 firstPos = first ? first->mPos : Orvik::Vector2();
  if (shop) DrawLocks(firstPos, firstOpen, kShelfRows);
  if (shop) DrawShopCells(true, firstPos);
  DrawOwn(At(mShopStands, level));
  if (mHasLeftShelf) {
    Orvik::Sprite* second = At(mLeftShelves, level);
    DrawOwn(second);
    const Orvik::Vector2 secondPos = second ? second->mPos : Orvik::Vector2();
    if (shop) DrawLocks(secondPos, secondOpen, kShelfRows);
    if (shop) DrawShopCells(false, secondPos);
  } else {
    DrawOwn(mFoundation);
  }
  DrawRows(mStoreCounts, true);
  // Checked before the level is used as an index into mFlowers. The report is made once per
  // opening, as SetEnabled clears the flag, and not on every frame.
  if (level >= static_cast<std::size_t>(kShopLevels)) {
    if (!mLevelReported)
      Orvik::ReportAssertion("Game.exe", "Source\\GUI\\StoreHouseGUI", "Level upgrade >=5 (StoreHouseGUI::DrawBuy)",
                             1732);
    mLevelReported = true;
    return;
  }
  for (Orvik::Sprite* flower : mFlowers[level]) DrawOwn(flower);
  DrawValue(mSaleValue);
}

void StoreHouseGUI::DrawStore() {
  EntityStorehouse* house = mStorehouseEntity;
  const std::size_t level = house ? house->mUpgrade : 0;
  const int32_t last = house ? house->mCost.mLastStep : 0;
  DrawAt(mStoreMain, mMainPos.x, mMainPos.y);
  DrawOwn(At(mStoreBottoms, level));
  DrawOwn(At(mStoreTops, level));
  DrawRows(mOfferedGoods, false);
  // Doors cover the rows above the current upgrade up to the last step: at level 1 with last step
  // 3 they are drawn on rows 2 and 3. The second bound keeps k within the storehouse's rows.
  if (house)
    for (int32_t k = static_cast<int32_t>(level) + 1; k <= last && k < EntityStorehouse::kRows; ++k)
      DrawFrame(mDoors, static_cast<int32_t>(level), mMainPos.x + 2.0f, mMainPos.y + 13.0f + kStoreCellStep * k);
  // Drawn before the cells, so the glow lies beneath their backings and goods.
  if (Orvik::ParticleManager* particles = Orvik::ParticleManager::Instance()) particles->DrawQueue(mStoreQueue);
  for (std::size_t i = 0; i < mStoreCells.cells.size(); ++i) {
    const StoreCell& cell = mStoreCells.cells[i];
    const Orvik::Vector2 p = StoreCellPoint(i);
    if (cell.mUsable) DrawAt(mTempWindowStore, p.x - 5.0f, p.y);
    const int frame = cell.mGood ? GetGoodImageIndex(cell.mGood) : -1;
    if (frame < 0) continue;
    // Stored goods and pending ones use different pictures, and a pending good is moved 5 to the
    // left to match its backing.
    if (!cell.mUsable) {
      DrawFrame(mStoreListObj, frame, p.x, p.y);
    } else {
      DrawFrame(mStoreListObj1, frame, p.x - 5.0f, p.y);
      if (static_cast<int32_t>(i) == mHoveredCell) DrawGlowing(mStoreListObj1, frame, p.x - 5.0f, p.y);
    }
  }
  DrawOwn(mShovel);
  DrawOwn(mStone);
  DrawValue(mBuyCost);
}

void StoreHouseGUI::Draw() {
  if (mStoreShop) mStoreShop->Draw();
  DrawOwn(At(mBoards, mPage));
  if (mPage == 0) {
    DrawBuy();
  } else {
    DrawStore();
  }
  for (Orvik::GuiContainer* box : {mBuyWin, mSaleWin}) {
    if (!box || box->mDisabled) continue;
    // The dimmer goes over the page just before the box, so the box stands out while everything
    // behind it is dark.
    if (mDimmer) mDimmer->DrawStretched(0, 0, 1024, 768);
    box->Draw();
  }
  // Last of all, so the tutorial's shade also covers an open question box.
  if (TutorialShade() && mDimmer) mDimmer->DrawStretched(0, 0, 1024, 768);
}
