/*
 * Loads the sprites, fonts and cell offsets of the storehouse window and draws its rows, numbers
 * and locks from them. LoadPictures has to run first: it fills the members that the drawing
 * methods read, and whatever could not be loaded stays null or empty and is skipped when drawing.
 * Pictures, numbers and locks go through small helpers that test for null and turn float positions
 * into pixels. The sprites and the text buffer are shared between calls, so a method that changes
 * a sprite's state or swaps a font puts it back before it returns.
 */
#include "game/gui/StoreWindowLook.h"

#include <algorithm>
#include <cstdio>

#include "engine/gui/Font.h"
#include "engine/gui/FontManager.h"
#include "engine/gui/GuiElement.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/render/RenderData.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteManager.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaScript.h"
#include "engine/script/ScriptFileCache.h"
#include "game/game/FrameSequences.h"
#include "game/records/TableCost.h"

namespace {

constexpr uint32_t kCentred = 12;
constexpr float kSpacing = 0.85f;

Orvik::Sprite* MakeSprite(const char* file, const std::string& table) {
  Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance();
  return sprites ? sprites->CreateSpriteFromScript(file, table) : nullptr;
}

Orvik::AnimatedSprite* MakeAnimated(const char* file, const std::string& table) {
  Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance();
  return sprites ? sprites->CreateAnimatedSpriteFromScript(file, table) : nullptr;
}

// Entries keep the order in which the table is visited, and DrawLocks picks them by that position.
// Clearing first lets a second load replace the list instead of growing it; a global that is no
// table leaves it empty.
void ReadOffsets(Orvik::LuaScript& script, const char* name, Orvik::SafeVector<Orvik::Vector2>& out) {
  out.clear();
  const Orvik::LuaObject table = script.GetGlobal(name);
  if (!table.IsTable()) return;
  table.ForEachTable([&](const Orvik::LuaObject&, const Orvik::LuaObject& point) {
    Orvik::Vector2 p;
    float xy[2] = {0.0f, 0.0f};
    // An entry that doesn't give two floats is read again for one.
    if (!point.GetFloat2(xy[0], xy[1])) point.GetFloats(xy, 1);
    p.x = xy[0];
    p.y = xy[1];
    out.push_back(p);
  });
}

}  // namespace

// DrawNumber formats into 32 chars including the terminator, so its text of at most 31 never
// outgrows this reserve.
StoreWindowLook::StoreWindowLook() { mTextBuffer.reserve(32); }

void StoreWindowLook::LoadPictures() {
  if (Orvik::FontManager* fonts = Orvik::FontManager::Instance()) {
    mValueFont = fonts->GetFont("font04.fnt");
    mRowFont = fonts->GetFont("font04.fnt");
  }
  Orvik::ScriptFileCache::Read(kParts, true, [&](Orvik::LuaScript& script) {
    // On a script error the offsets of an earlier load stay as they were.
    if (!script.GetLastError().empty()) return;
    ReadOffsets(script, "BoxOffset", mBoxOffset);
    ReadOffsets(script, "LockBoxOffset", mLockBoxOffset);
  });
  // The boards double as the "already loaded" mark. Even a null board makes the list non-empty, so
  // a failed sprite isn't tried again, while a missing sprite manager leaves the list empty and a
  // later call retries.
  if (!Orvik::SpriteManager::Instance() || !mBoards.empty()) return;
  mBoards.push_back(MakeSprite(kLayout, "BoardSale"));
  mBoards.push_back(MakeSprite(kLayout, "BoardBuy"));
  mMoneyIcon = MakeSprite(kLayout, "StoreShopMoney");
  mRowIcons = MakeAnimated(kLayout, "StoreShopObj");
  mLockBox = MakeSprite(kParts, "LockBoxShop");
  mFoundation = MakeSprite(kParts, "FoundationStoreShop");
  mDoors = MakeAnimated(kParts, "StoreHouseDoors");
  for (int n = 1; n <= kShopLevels; ++n) {
    const std::string number = std::to_string(n);
    // Names count from 1 but the lists from 0: "Shop1" lands at index 0. Nulls are pushed too,
    // since leaving one out would shift the higher levels.
    mShopStands.push_back(MakeSprite(kParts, "Shop" + number));
    mLeftShelves.push_back(MakeSprite(kParts, "ShopBoxLeft" + number));
    mRightShelves.push_back(MakeSprite(kParts, "ShopBoxRight" + number));
  }
  for (int n = 1; n <= kStoreLevels; ++n) {
    const std::string number = std::to_string(n);
    mStoreTops.push_back(MakeSprite(kParts, "StoreHouseUp" + number));
    mStoreBottoms.push_back(MakeSprite(kParts, "StoreHouseDown" + number));
  }
  mStoreMain = MakeSprite(kParts, "StoreHouseMain");
  if (mStoreMain) mMainPos = mStoreMain->mPos;
  mStoreListObj = MakeAnimated(kParts, "StoreHouseListObj");
  mStoreListObj1 = MakeAnimated(kParts, "StoreHouseListObj1");
  mShopListObj = MakeAnimated(kParts, "ShopListObj");
  mShopListObj1 = MakeAnimated(kParts, "ShopListObj1");
  mTempWindowShop = MakeSprite(kParts, "TempWindowShopSprite");
  mTempWindowStore = MakeSprite(kParts, "TempWindowStoreSprite");
  mShovel = MakeSprite(kParts, "ShovelStoreSprite");
  mStone = MakeSprite(kParts, "StoneStoreSprite");
  for (int level = 0; level < kShopLevels; ++level)
    for (int k = 0; k < kFlowerSets; ++k) {
      // Here both numbers count from 0, "FloverShop00" to "FloverShop43": 12 characters and the
      // terminator fit in 16.
      char name[16];
      std::snprintf(name, sizeof name, "FloverShop%d%d", level, k);
      mFlowers[level][k] = MakeSprite(kParts, name);
    }
}

void StoreWindowLook::DrawAt(Orvik::Sprite* sprite, float x, float y) {
  if (sprite) sprite->Draw(Orvik::ToPixel(x), Orvik::ToPixel(y));
}

void StoreWindowLook::DrawOwn(Orvik::Sprite* sprite) {
  if (sprite) DrawAt(sprite, sprite->mPos.x, sprite->mPos.y);
}

void StoreWindowLook::DrawFrame(Orvik::AnimatedSprite* sprite, int32_t frame, float x, float y) {
  if (!sprite || frame < 0) return;
  const int32_t frames = static_cast<int32_t>(sprite->mFrames.size());
  // With no frames the clamp below would give -1, which the cast turns into 65535.
  if (frames == 0) return;
  sprite->DrawFrame(static_cast<uint16_t>(std::min(frame, frames - 1)), Orvik::ToPixel(x), Orvik::ToPixel(y));
}

void StoreWindowLook::DrawGlowing(Orvik::AnimatedSprite* sprite, int32_t frame, float x, float y) {
  if (!sprite) return;
  sprite->mRenderData.mBlendMode = Orvik::RenderData::kBlendAdd;
  sprite->SetColour(1.0f, 1.0f, 1.0f, 0.5f);
  DrawFrame(sprite, frame, x, y);
  // The sprite is shared with the plain drawing, which would otherwise turn additive and half
  // transparent too. Fixed defaults are set, not the values found before.
  sprite->mRenderData.mBlendMode = Orvik::RenderData::kBlendAlpha;
  sprite->SetColour(1.0f, 1.0f, 1.0f, 1.0f);
}

void StoreWindowLook::DrawNumber(const Orvik::Rect& rect, const char* prefix, int64_t value) {
  if (!mRowFont) return;
  char digits[32];
  std::snprintf(digits, sizeof digits, "%s%lld", prefix, static_cast<long long>(value));
  mTextBuffer.clear();
  for (const char* c = digits; *c; ++c) mTextBuffer.push_back(static_cast<char16_t>(*c));
  mRowFont->DrawTextAlignedScaled(rect, mTextBuffer, kSpacing, 1.0f, 1.0f, 1.0f, Orvik::Colour(1.0f, 1.0f, 1.0f, 1.0f),
                                  kCentred);
}

void StoreWindowLook::DrawValue(int32_t value) {
  Orvik::Font* font = mRowFont;
  // DrawNumber knows only mRowFont, so the value font is lent to it for one call.
  mRowFont = mValueFont;
  DrawNumber(Orvik::Rect(714.0f, 530.0f, 842.0f, 587.0f), "", value);
  mRowFont = font;
}

void StoreWindowLook::DrawRows(const std::map<uint8_t, int32_t>& rows, bool sale) {
  const TableCost* costs = TableCost::Instance();
  // The pictures of every row, then the texts: nothing overlaps, and the
  // sheet and the font each go in one batch.
  float y = 0.0f;
  // The map iterates by ascending good, so both loops must step alike to keep a row's texts beside
  // its picture; the third row's picture is at 168 + 2 * 44 = 256.
  for (const auto& [good, count] : rows) {
    DrawFrame(mRowIcons, GetGoodImageIndex(good), 69.0f, 168.0f + y);
    DrawAt(mMoneyIcon, 180.0f, 168.0f + y);
    y += kRowStep;
  }
  y = 0.0f;
  for (const auto& [good, count] : rows) {
    DrawNumber(Orvik::Rect(90.0f, 175.0f + y, 200.0f, 206.0f + y), "x", count);
    // Without the cost table each row shows the price 0.
    const int price = costs ? (sale ? costs->GetSalePrice(good) : costs->GetBuyPrice(good)) : 0;
    DrawNumber(Orvik::Rect(221.0f, 174.0f + y, 321.0f, 205.0f + y), "", price);
    y += kRowStep;
  }
}

void StoreWindowLook::DrawLocks(const Orvik::Vector2& shelf, int32_t open, int32_t maximum) {
  // The row number is itself the index into the offsets: open 1 and maximum 3 draw entries 2 and
  // 3. Nothing is drawn once open reaches maximum, and rows without an offset are passed over.
  for (int32_t k = open + 1; k <= maximum; ++k) {
    if (k < 0 || static_cast<std::size_t>(k) >= mLockBoxOffset.size()) continue;
    const Orvik::Vector2& offset = mLockBoxOffset[static_cast<std::size_t>(k)];
    DrawAt(mLockBox, shelf.x + offset.x, shelf.y + offset.y);
  }
}
