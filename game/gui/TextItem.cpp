/*
 * Draws one text of a page by lending it a shifted area and a clip for the length of a draw.
 */
#include "game/gui/TextItem.h"

#include "engine/gui/Text.h"
#include "engine/log/LogManager.h"

TextItem::TextItem() = default;
TextItem::~TextItem() = default;

void TextItem::Draw(const Orvik::Rect& clip) {
  if (!mText) return;
  mText->mTextArea = Orvik::Rect(mArea.left + mPos.x, mArea.top + mPos.y, mArea.right + mPos.x, mArea.bottom + mPos.y);
  mText->mClipRect = clip;
  mText->Draw();
  // mArea stays the unshifted area from the layout, and the text gets it back after the draw, so
  // shifts by mPos never add up.
  mText->mTextArea = mArea;
}

Orvik::Colour TextItem::GetColour() const { return mText ? mText->mColour : Orvik::Colour(1, 1, 1, 1); }

void TextItem::SetColour(const Orvik::Colour& colour) {
  if (mText) mText->SetColour(colour);
}

void TextItem::LoadData(const Orvik::LuaObject& table) {
  if (mText) Orvik::LogManager::LogAlways(" ! ДВА РАЗА ВЫЗОВ new в void TextItem::LoadData(LuaObject &obj) ");
  mText = std::make_unique<Orvik::Text>();
  mText->Load(table);
  mArea = mText->mTextArea;
}
