/*
 * Shows one sprite at the element's position and passes colour and alpha on to it. The sprite
 * manager builds the sprite from the widget's table, and the element takes its local position and
 * source rectangle from that sprite. Two helpers, for reading a name and fading a sprite, serve
 * other widgets as well.
 */
#include "engine/gui/GuiImage.h"

#include <cmath>

#include "engine/log/ReportAssertion.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteManager.h"
#include "engine/script/LuaObject.h"

namespace Orvik {

void ReadElementName(const LuaObject& table, GuiElement& element, const char* report) {
  if (!table.ReadString("Name", element.mName)) Verify(false, "Orvik.dll", "Source\\Gui\\GuiElement", report, 30);
}

void SetSpriteAlpha(NullSprite* sprite, float alpha) {
  // Null is accepted, so widgets without an image need no check of their own.
  if (!sprite) return;
  const Colour own = sprite->mColour;
  sprite->SetColour(Colour(own.r, own.g, own.b, alpha));
}

GuiImage::GuiImage(const LuaObject& table) {
  // CheckMouseAt is not virtual, so this flag makes it refuse a direct call as well.
  mDisabled = 1;
  ReadElementName(table, *this, "Teg 'Name' not found. (GuiImage::GuiImage)");
  mSprite = _GetSpriteManager()->CreateSpriteFromTable(table);
  mLocalPos = mSprite->mPos;
  mLayoutSrcRect = mSprite->mSrcRect;
}

void GuiImage::SetSrcRect(const Rect& rect) {
  // Truncation goes toward zero, so 10.9 becomes 10. mLayoutSrcRect is left unchanged.
  mSprite->SetSrcRect(Rect(std::trunc(rect.left), std::trunc(rect.top), std::trunc(rect.right),
                           std::trunc(rect.bottom)));
}

void GuiImage::Draw() {
  if (mVisible) mSprite->Draw(ToPixel(mPos.x), ToPixel(mPos.y));
}

void GuiImage::SetColour(const Colour& colour) { mSprite->SetColour(colour); }

void GuiImage::SetAlpha(float alpha) { SetSpriteAlpha(mSprite, alpha); }

}  // namespace Orvik
