/*
 * Passes a view item's calls on to one animated sprite, which the sprite manager creates and
 * deletes. Until LoadData has supplied a sprite, Update returns false, drawing and colouring do
 * nothing, and the colour reads as opaque white.
 */
#include "game/gui/AnimatedSpriteItem.h"

#include "engine/render/AnimatedSprite.h"
#include "engine/render/SpriteManager.h"

AnimatedSpriteItem::~AnimatedSpriteItem() {
  if (mSprite)
    if (Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance()) sprites->DeleteSprite(mSprite);
}

bool AnimatedSpriteItem::Update(float dt) {
  if (!mSprite) return false;
  mSprite->Update(dt);
  return true;
}

void AnimatedSpriteItem::Draw(const Orvik::Rect& clip) {
  if (mSprite) mSprite->DrawClippedKeepRect(clip, mPos.x, mPos.y);
}

Orvik::Colour AnimatedSpriteItem::GetColour() const { return mSprite ? mSprite->mColour : Orvik::Colour(1, 1, 1, 1); }

void AnimatedSpriteItem::SetColour(const Orvik::Colour& colour) {
  if (mSprite) mSprite->SetColour(colour);
}

void AnimatedSpriteItem::LoadData(const Orvik::LuaObject& table) {
  if (Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance()) {
    // The pointer is overwritten next, so a repeated load must give the earlier sprite back first.
    if (mSprite) sprites->DeleteSprite(mSprite);
    mSprite = sprites->CreateAnimatedSpriteFromTable(table);
  }
}
