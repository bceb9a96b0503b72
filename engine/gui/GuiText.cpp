/*
 * Keeps a text's drawing area at the container's position plus its own offset, and passes colour
 * and alpha on to the text.
 */
#include "engine/gui/GuiText.h"

#include "engine/gui/GuiImage.h"
#include "engine/script/LuaObject.h"

namespace Orvik {

GuiText::GuiText(const LuaObject& table) {
  ReadElementName(table, *this, "Teg 'Name' not found. (GuiText::GuiText)");
  mText.Load(table);
  table.ReadRect("TextArea", mArea);
}

void GuiText::Update() {
  mText.mTextArea = Rect(mArea.left + mPos.x, mArea.top + mPos.y, mArea.right + mPos.x, mArea.bottom + mPos.y);
}

void GuiText::Draw() {
  if (mVisible) mText.Draw();
}

// Calling mText.SetColour here would lead straight back to this method and recurse without end.
void GuiText::SetColour(const Colour& colour) { mText.StoreColour(colour); }

void GuiText::SetAlpha(float alpha) {
  const Colour own = mText.mColour;
  mText.StoreColour(Colour(own.r, own.g, own.b, alpha));
}

}  // namespace Orvik
