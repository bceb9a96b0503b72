#pragma once
// The storehouse window: on its sale page the player moves stored goods
// onto free shelf cells, on its buy page he buys offered goods into free
// storehouse cells. Every change is made on copies of the cells and shown
// as pending; the real cells and the money change only when the page is
// committed. The window draws its own containers.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/particle/ParticleQueue.h"
#include "engine/util/Rect.h"
#include "engine/util/SafeVector.h"
#include "engine/util/Vector2.h"
#include "game/gui/GameDialog.h"
#include "game/gui/StoreCellCopy.h"
#include "game/gui/StoreWindowLook.h"

namespace Orvik {
class AnimatedSprite;
class Font;
class GuiContainer;
class GuiElement;
class ParticlePrototype;
class ParticleSystem;
class Sprite;
}  // namespace Orvik
class EntityShop;
class EntityStorehouse;
class StoreCellManager;

class StoreHouseGUI : public GameDialog, public StoreWindowLook {
 public:
  static constexpr int kRowButtons = 12;
  static constexpr float kBuyShift = 40.0f;
  // The tabs' click areas, edges included.
  static constexpr float kTabTop = 14.0f;
  static constexpr float kTabBottom = 86.0f;
  static constexpr float kSaleTabLeft = 20.0f;
  static constexpr float kSaleTabRight = 505.0f;
  static constexpr float kBuyTabLeft = 520.0f;
  static constexpr float kBuyTabRight = 1005.0f;
  // A storehouse cell's grid inside "StoreHouseMain".
  static constexpr float kStoreCellX = 17.0f;
  static constexpr float kStoreCellY = 14.0f;
  static constexpr float kStoreCellStep = 72.0f;

  using CellCopy = StoreCellCopy;

  StoreHouseGUI();
  ~StoreHouseGUI() override;

  void Load() override;
  void Start() override {}
  bool Update(Real eltime) override;
  void Draw() override;
  void SetEnabled(bool en) override;

  // The level loader's offers: a level starts with none; each good with a
  // purchase price counts once.
  void ClearOffered() { mOfferedGoods.clear(); }
  void AddOffered(uint8_t good);
  bool IsOffered(uint8_t good) const { return mOfferedGoods.count(good) != 0; }

  void RefreshRows();
  void SetPageLook();
  void HandleButtons();
  void UpdateOkCancel();

  // Editing, on the copies.
  bool PutOne(int32_t row);
  bool PutAll(int32_t row);
  bool BuyOne(int32_t row);
  // Takes the pending unit of the shown page's copy back; false when the
  // cell holds none.
  bool TakeBack(int32_t cell);
  bool CommitSale();
  bool CancelSale();
  bool CommitBuy();
  bool CancelBuy();

  // Fresh copies and counts from the real cells.
  void TakeCopies();
  // The tab under a point: 0 the sale tab, 1 the buy tab, -1 none.
  static int32_t TabAt(const Orvik::Vector2& point);

  bool HasFreeShopCell() const { return mShopCells.AnyFree(); }
  bool HasFreeStoreCell() const { return mStoreCells.AnyFree(); }
  bool HasPendingSale() const { return mShopCells.AnyPending(); }
  bool HasPendingBuy() const { return mStoreCells.AnyPending(); }
  bool GetSaleRowGood(int32_t row, uint8_t& good) const;
  bool GetBuyRowGood(int32_t row, uint8_t& good) const;
  void RecalcSaleValue();
  void RecalcBuyCost();

  // Where the window puts a cell: a shop cell's point from its shelf sprite
  // (the level-0 one for the mouse, the stall level's for the picture), a
  // storehouse cell's corner in the grid.
  Orvik::Vector2 ShopCellPoint(std::size_t index, bool forDrawing) const;
  Orvik::Vector2 StoreCellPoint(std::size_t index) const;
  // Hit boxes, edges included.
  bool ShopCellHit(std::size_t index, const Orvik::Vector2& point) const;
  bool StoreCellHit(std::size_t index, const Orvik::Vector2& point) const;
  // The rows, OK and Cancel are locked while the first level's tutorial
  // counts down or shows a tip.
  bool TutorialLocked() const;
  // The storehouse window's shade under the first tip of its tutorial, while it is on its way.
  bool TutorialShade() const;

  Orvik::GuiContainer* mStoreShop = nullptr;  // the GUI manager owns the containers
  Orvik::GuiContainer* mSaleWin = nullptr;
  Orvik::GuiContainer* mBuyWin = nullptr;
  uint8_t mPage = 0;
  bool mHasLeftShelf = false;
  int32_t mSaleValue = 0;
  int32_t mBuyCost = 0;
  EntityStorehouse* mStorehouseEntity = nullptr;
  EntityShop* mShopEntity = nullptr;
  std::map<uint8_t, int32_t> mStoreCounts;
  std::map<uint8_t, int32_t> mOfferedGoods;
  CellCopy mStoreCells;
  CellCopy mShopCells;
  int32_t mHoveredCell = -1;
  int32_t mLastHoveredCell = -1;
  Orvik::Rect mTitleShopRect;
  Orvik::Rect mTitleStorehouseRect;
  Orvik::Vector2 mTitleShift{0.0f, 5.0f};
  bool mJustOpened = false;
  // The x of row 1's one button as the first refresh found it.
  float mHomeX = 0.0f;
  bool mHomeKnown = false;
  // "Level upgrade >=5" is told once per opening.
  bool mLevelReported = false;

  // Found once at loading.
  std::array<Orvik::GuiElement*, kRowButtons> mOneButtons{};
  std::array<Orvik::GuiElement*, kRowButtons> mAllButtons{};
  Orvik::GuiElement* mOkButton = nullptr;
  Orvik::GuiElement* mCancelButton = nullptr;
  Orvik::GuiElement* mTitleShop = nullptr;
  Orvik::GuiElement* mTitleStorehouse = nullptr;
  Orvik::GuiElement* mTitle = nullptr;
  Orvik::GuiElement* mLockBuyPage = nullptr;

  Orvik::Sprite* mDimmer = nullptr;  // the sprite manager's
  Orvik::ParticleQueue mLeftQueue;
  Orvik::ParticleQueue mRightQueue;
  Orvik::ParticleQueue mStoreQueue;
  const Orvik::ParticlePrototype* mShopHighlight = nullptr;  // the particle manager's
  const Orvik::ParticlePrototype* mStoreHighlight = nullptr;
  Orvik::ParticleSystem* mShopGlow = nullptr;        // the running copies, in their queues
  Orvik::ParticleSystem* mStoreGlow = nullptr;

 private:
  void DrawBuy();
  void DrawStore();
  void DrawShopCells(bool firstShelf, const Orvik::Vector2& shelf);
  void HoverAndClickCells(const Orvik::Vector2& mouse, bool click);
  void StopGlows();
  void SwitchPage(uint8_t page);
  int32_t Money() const;
};
