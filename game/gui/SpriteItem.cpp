/*
 * Holds one sprite obtained from the sprite manager, which LoadData replaces and the destructor
 * gives back; without a sprite, drawing and colouring do nothing and the colour reads as opaque
 * white.
 */
#include "game/gui/SpriteItem.h"

#include "engine/render/Sprite.h"
#include "engine/render/SpriteManager.h"

SpriteItem::~SpriteItem() {
  if (mSprite)
    if (Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance()) sprites->DeleteSprite(mSprite);
}

void SpriteItem::Draw(const Orvik::Rect& clip) {
  if (mSprite) mSprite->DrawClippedKeepRect(clip, mPos.x, mPos.y);
}

Orvik::Colour SpriteItem::GetColour() const { return mSprite ? mSprite->mColour : Orvik::Colour(1, 1, 1, 1); }

void SpriteItem::SetColour(const Orvik::Colour& colour) {
  if (mSprite) mSprite->SetColour(colour);
}

void SpriteItem::LoadData(const Orvik::LuaObject& table) {
  if (Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance()) {
    // The old sprite is given back first, so loading twice does not leave one behind.
    if (mSprite) sprites->DeleteSprite(mSprite);
    mSprite = sprites->CreateSpriteFromTable(table);
  }
}
