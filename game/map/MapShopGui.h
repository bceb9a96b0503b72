#pragma once
// The map shop: a panel over the level map where the money of won levels
// buys and upgrades the farm's objects and helpers. Each of its 22 slots
// shows a picture on a mount, a column of pips (one a purchase), the next
// price on its buy button and a check once nothing is left to buy. Things
// unlock as levels are won; hovering shows a hint; arrows point at what the
// next level still wants; a tutorial guides the first purchase. It is an
// object of the map's own list, not a dialog.
#include <cstdint>
#include <string>

#include "engine/util/SafeVector.h"
#include "engine/util/Vector2.h"
#include "game/util/Blank.h"

namespace Orvik {
class AnimatedSprite;
class GuiContainer;
class LuaObject;
class Sprite;
}  // namespace Orvik
class AniMeshContainer;
class CostInfo;

class MapShopItem {
 public:
  enum State : int32_t { kBuyable = 0, kTooExpensive = 1, kUpgradable = 2, kFull = 3, kLocked = 4 };

  virtual ~MapShopItem() = default;
  // "Pos", "Index", "MaxPoints" and "Hint", each only when present with the
  // right type.
  void Load(const Orvik::LuaObject& entry);

  int32_t mState = kLocked;
  Orvik::Vector2 mPos;
  int16_t mIndex = 0;
  int16_t mMaxPoints = 0;
  int16_t mPoints = 0;
  std::string mHint;
};

class MapShopGui : public Blank {
 public:
  static constexpr int kSlots = 22;
  static constexpr int kRopeIndex = 20;
  static constexpr uint32_t kAllBoughtAchievement = 0;
  static constexpr uint16_t kTutorialLevels = 2;
  static constexpr float kHoverWidth = 150.0f;
  static constexpr float kHoverTop = 3.0f;
  static constexpr float kHoverBottom = 116.0f;
  static constexpr const char* kFile = "MapShop.lua";
  static constexpr const char* kTutorialFile = "Educationshop.lua";

  MapShopGui();
  ~MapShopGui() override;

  static int32_t IndexToType(int32_t index);
  static int32_t TypeToIndex(int32_t kind);
  static std::string TypeName(int32_t kind);
  // The top middle of slot k's mount.
  static Orvik::Vector2 SlotTop(int32_t index);
  // Where the hint arrow's tip points for slot k: the top middle of its buy
  // button. The arrow then stands over the slot's own picture, clear of its
  // name and of the row above, which lies right against the mount's top.
  static Orvik::Vector2 ArrowTip(int32_t index);

  void Load() override;
  void Start() override;
  bool Update(Real dt) override;
  void Draw() override;
  void SetEnabled(bool en) override;

  // Every item's state, points and price from the cost table and the money.
  void Refresh();
  // Buys the slot's next step; false, nothing changed, when it cannot be.
  bool Buy(int32_t index);
  // The hint shown over the slot, empty for none.
  std::string HintName(int32_t index) const;
  // The price shown on the slot's button (0 when nothing is left to buy).
  int32_t Price(int32_t index) const;
  // A tutorial tip that locks the shop is showing.
  bool TutorialLocked() const;
  // An unmet requirement of the next level, with the slots it concerns.
  bool HasUnmetRequirement(Orvik::SafeVector<int32_t>* slots = nullptr) const;

  Orvik::SafeVector<MapShopItem*> mItems{"MapShopItem"};  // owned
  Orvik::SafeVector<int32_t> mPrices{"int"};
  Orvik::Sprite* mBackground = nullptr;  // the sprites: the sprite manager's
  Orvik::Sprite* mCheck = nullptr;
  Orvik::GuiContainer* mGui = nullptr;  // the GUI manager's
  Orvik::AnimatedSprite* mIcons = nullptr;
  Orvik::AnimatedSprite* mMounts = nullptr;
  Orvik::AnimatedSprite* mDots = nullptr;
  Orvik::AnimatedSprite* mStars = nullptr;
  uint16_t mMountWidth = 0;
  uint16_t mMountHeight = 0;
  AniMeshContainer* mHintArrow = nullptr;  // owned
  std::string mRopeText;
  std::string mRopeLadderText;
  std::string mWoodenLadderText;
  std::string mTeleportText;
  Orvik::Sprite* mDimmer = nullptr;
  uint8_t mReEnable = 0;

 private:
  // Fits an item's pips to its record: more than its steps can never be
  // reached, fewer than one shows nothing.
  void FitMaxPoints();
  void UpdateHints();
  // Where an item's hint is anchored: the middle of its hover area, or its
  // top middle where a window opening from the middle would lie over the
  // money or the way back.
  Orvik::Vector2 HintAnchor(const std::string& name, float left, float top, float bottom) const;
  void UpdateRopeCaption();
  void SetMoneyText();
  void DrawItem(std::size_t index);
  // Ends the tutorial's tip once the rope is bought.
  void AdvanceTutorial();
  // The tutorial's tip at the rope's button waits until the button can be
  // used.
  void StartRopeTip();
};
