/*
 * Shows one of two rectangles of an image according to a flag that Update flips, with a latch
 * making a held press count once.
 */
#include "engine/gui/GuiCheckBox.h"

#include "engine/gui/GuiImage.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteManager.h"
#include "engine/script/LuaObject.h"

namespace Orvik {

GuiCheckBox::GuiCheckBox(const LuaObject& table) {
  ReadElementName(table, *this, "Teg 'Name' not found. (GuiCheckBox::GuiCheckBox)");
  std::string image;
  if (table.ReadString("Image", image)) mImage = _GetSpriteManager()->CreateSprite(image);
  table.ReadVector2("Pos", mLocalPos);
  if (table.ReadRect("Checked", mCheckedRect)) mHitRect = Rect(0, 0, mCheckedRect.Width(), mCheckedRect.Height());
  // Read second, so its size decides the hit rectangle when both are given.
  if (table.ReadRect("Unchecked", mUncheckedRect)) {
    mHitRect = Rect(0, 0, mUncheckedRect.Width(), mUncheckedRect.Height());
  }
}

void GuiCheckBox::Update() {
  // Leaving while pressed keeps the latch set, so returning with the press still held does not
  // flip again; it clears on an update that finds the box hovered and not pressed.
  if (!mHover) return;
  if (mState == GS_PRESSED) {
    if (!mToggleLatch) {
      mToggleLatch = 1;
      mChecked = mChecked ? 0 : 1;
    }
  } else {
    mToggleLatch = 0;
  }
}

void GuiCheckBox::Draw() {
  if (!mImage) return;
  mImage->SetSrcRect(mChecked ? mCheckedRect : mUncheckedRect);
  mImage->Draw(ToPixel(mPos.x), ToPixel(mPos.y));
}

void GuiCheckBox::SetColour(const Colour& colour) {
  if (mImage) mImage->SetColour(colour);
}

void GuiCheckBox::SetAlpha(float alpha) { SetSpriteAlpha(mImage, alpha); }

}  // namespace Orvik
