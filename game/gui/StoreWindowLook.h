#pragma once
// What the storehouse window is drawn with: its pictures from "StoreShop.gui"
// and "StoreShop1.gui", the shelves' cell offsets, its fonts, and the
// drawing of its rows, numbers and locks.
#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "engine/util/Rect.h"
#include "engine/util/SafeVector.h"
#include "engine/util/Vector2.h"

namespace Orvik {
class AnimatedSprite;
class Font;
class Sprite;
}  // namespace Orvik

class StoreWindowLook {
 public:
  static constexpr int kShopLevels = 5;
  static constexpr int kStoreLevels = 4;
  static constexpr int kFlowerSets = 4;
  static constexpr float kRowStep = 44.0f;
  static constexpr const char* kLayout = "StoreShop.gui";
  static constexpr const char* kParts = "StoreShop1.gui";

  StoreWindowLook();

  // Pictures once, fonts and offsets on every load.
  void LoadPictures();

  static void DrawAt(Orvik::Sprite* sprite, float x, float y);
  static void DrawOwn(Orvik::Sprite* sprite);
  // A frame past the last shows the last.
  static void DrawFrame(Orvik::AnimatedSprite* sprite, int32_t frame, float x, float y);
  // The icon again, additive at half strength, over a hovered pending unit.
  static void DrawGlowing(Orvik::AnimatedSprite* sprite, int32_t frame, float x, float y);
  template <class T>
  static T* At(const Orvik::SafeVector<T*>& list, std::size_t index) {
    return index < list.size() ? list[index] : nullptr;
  }

  // A page's rows: each good's picture, count and price.
  void DrawRows(const std::map<uint8_t, int32_t>& rows, bool sale);
  void DrawValue(int32_t value);
  // The locks over a shelf's rows above the open ones.
  void DrawLocks(const Orvik::Vector2& shelf, int32_t open, int32_t maximum);

  Orvik::SafeVector<Orvik::Vector2> mBoxOffset{"Vector2"};
  Orvik::SafeVector<Orvik::Vector2> mLockBoxOffset{"Vector2"};
  // The sprite manager owns the pictures, the font manager the fonts.
  Orvik::SafeVector<Orvik::Sprite*> mBoards{"Sprite"};
  Orvik::Sprite* mMoneyIcon = nullptr;
  Orvik::AnimatedSprite* mRowIcons = nullptr;
  Orvik::Sprite* mLockBox = nullptr;
  Orvik::Sprite* mFoundation = nullptr;
  Orvik::AnimatedSprite* mDoors = nullptr;
  Orvik::SafeVector<Orvik::Sprite*> mShopStands{"Sprite"};
  Orvik::SafeVector<Orvik::Sprite*> mLeftShelves{"Sprite"};
  Orvik::SafeVector<Orvik::Sprite*> mRightShelves{"Sprite"};
  Orvik::SafeVector<Orvik::Sprite*> mStoreTops{"Sprite"};
  Orvik::SafeVector<Orvik::Sprite*> mStoreBottoms{"Sprite"};
  Orvik::Sprite* mStoreMain = nullptr;
  Orvik::Vector2 mMainPos;
  Orvik::AnimatedSprite* mStoreListObj = nullptr;
  Orvik::AnimatedSprite* mStoreListObj1 = nullptr;
  Orvik::AnimatedSprite* mShopListObj = nullptr;
  Orvik::AnimatedSprite* mShopListObj1 = nullptr;
  Orvik::Sprite* mTempWindowShop = nullptr;
  Orvik::Sprite* mTempWindowStore = nullptr;
  Orvik::Sprite* mShovel = nullptr;
  Orvik::Sprite* mStone = nullptr;
  // By shop level, four each.
  std::array<std::array<Orvik::Sprite*, kFlowerSets>, kShopLevels> mFlowers{};
  Orvik::Font* mValueFont = nullptr;
  Orvik::Font* mRowFont = nullptr;

 private:
  // Row and value texts, built into one buffer without allocating.
  void DrawNumber(const Orvik::Rect& rect, const char* prefix, int64_t value);
  std::u16string mTextBuffer;
};
