/*
 * Keeps a line of UTF-16 text with a caret and edits it from the frame's key press. Update runs
 * the caret's blink and hands a waiting key to HandleKey; Draw centres the text and finds the
 * caret's place by measuring the text before it. mCaret counts UTF-16 units from 0 to the length
 * of the text, so it is clamped before each of these uses it.
 */
#include "engine/gui/GuiEdit.h"

#include <algorithm>

#include "engine/app/InputManager.h"
#include "engine/gui/Font.h"
#include "engine/gui/FontManager.h"
#include "engine/gui/GuiImage.h"
#include "engine/gui/GuiManager.h"
#include "engine/gui/TextAlign.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteManager.h"
#include "engine/script/LuaObject.h"

namespace Orvik {

GuiEdit::GuiEdit(const LuaObject& table) {
  ReadElementName(table, *this, "Teg 'Name' not found. (GuiEdit::GuiEdit)");
  std::string image;
  if (table.ReadString("Image", image)) {
    mImage = _GetSpriteManager()->CreateSprite(image);
    mSrcRect = mImage->mSrcRect;
  }
  table.ReadVector2("Pos", mLocalPos);
  // A SrcRect in the table replaces the sprite's own rectangle. The hit rectangle set from it is
  // also the area in which Draw centres the text.
  if (table.ReadRect("SrcRect", mSrcRect)) mHitRect = Rect(0, 0, mSrcRect.Width(), mSrcRect.Height());
  table.ReadRect("CursorRect", mCursorRect);
  std::string font;
  if (table.ReadString("Font", font)) mFont = _GetFontManager()->GetFont(font);
  int maxChars = 0;
  if (table.ReadInt("MaxChars", maxChars)) mMaxChars = maxChars;
}

void GuiEdit::SetText(const std::u16string& text) {
  mText = text;
  mCaret = static_cast<int32_t>(mText.size());
}

void GuiEdit::KeepCaretInText() { mCaret = std::clamp(mCaret, 0, static_cast<int32_t>(mText.size())); }

char16_t GuiEdit::CharacterOf(std::u16string_view typed) {
  // The first unit that is neither a space nor a control character wins: a tab, a space and then
  // "a" give "a".
  for (char16_t c : typed) {
    if (c != u' ' && c >= 0x20) return c;
  }
  return 0;
}

void GuiEdit::HandleKey(int key, std::u16string_view typed) {
  KeepCaretInText();
  const int32_t length = static_cast<int32_t>(mText.size());
  switch (key) {
    // Space does nothing here and CharacterOf skips it too, so a space cannot be typed, though
    // SetText can bring one in.
    case kSpace:
      break;
    case kBackspace:
      // Removes the unit before the caret, so the caret must step back with it: "abc" with the
      // caret at 2 becomes "ac" with the caret at 1. Delete removes the unit after the caret,
      // which therefore stays.
      if (length > 0 && mCaret > 0) {
        mText.erase(static_cast<std::size_t>(mCaret - 1), 1);
        --mCaret;
      }
      break;
    case kDelete:
      if (mCaret < length) mText.erase(static_cast<std::size_t>(mCaret), 1);
      break;
    case kLeft:
      if (mCaret > 0) --mCaret;
      break;
    case kRight:
      if (mCaret < length) ++mCaret;
      break;
    case kHome:
      mCaret = 0;
      break;
    case kEnd:
      mCaret = length;
      break;
    default: {
      // The limit counts UTF-16 units and holds for typing only; SetText does not cut its text.
      if (!mFont || length >= mMaxChars) break;
      const char16_t c = CharacterOf(typed);
      if (c == 0 || !mFont->GetGlyph(c)) break;
      mText.insert(mText.begin() + mCaret, c);
      ++mCaret;
      break;
    }
  }
}

void GuiEdit::Update() {
  if (!mVisible) return;
  if (GuiManager* manager = GuiManager::Instance()) manager->NoteEditShown();
  KeepCaretInText();
  mBlinkTime += GuiFrameTime();
  if (mBlinkTime > kBlinkPeriod) {
    // Starting again from zero means a long frame toggles the caret once: 1.7 seconds does not
    // count as three periods.
    mBlinkTime = 0.0f;
    mCaretVisible = mCaretVisible ? 0 : 1;
  }
  const InputManager* input = _GetInputManager();
  const char16_t& typed = input->mPressedCharacter;
  // Either one is enough to go on, so a character that comes with key 0 still reaches the default
  // case of HandleKey.
  if (input->mPressedKey == 0 && typed == 0) return;
  // A press shows the caret and restarts its blink, so it does not vanish in the middle of typing.
  mCaretVisible = 1;
  mBlinkTime = 0.0f;
  HandleKey(input->mPressedKey, std::u16string_view(&typed, typed ? 1 : 0));
}

void GuiEdit::Draw() {
  if (!mVisible) return;
  KeepCaretInText();
  if (mImage) {
    mImage->SetSrcRect(mSrcRect);
    mImage->Draw(ToPixel(mPos.x), ToPixel(mPos.y));
  }
  if (!mFont) return;
  const Rect area(mHitRect.left + mPos.x, mHitRect.top + mPos.y, mHitRect.right + mPos.x,
                  mHitRect.bottom + mPos.y);
  if (mCaretVisible && mFont->GetImage()) {
    const float width = mFont->GetTextSize(mText).x;
    // The halving is done in whole pixels: a width of 101.6 becomes 101 and then 50, so with the
    // middle at 200 left is 150.
    const float left = (area.left + area.right) / 2.0f - static_cast<float>(ToPixel(width) / 2);
    mBeforeCaret.assign(mText, 0, static_cast<std::size_t>(mCaret));
    const float before = mFont->GetTextSize(mBeforeCaret).x;
    Sprite* image = mFont->GetImage();
    // The caret's picture is cut from the font's image, not from mImage.
    image->SetSrcRect(mCursorRect);
    image->Draw(ToPixel(left + before - mCursorRect.Width() / 2.0f),
                ToPixel(area.top + area.Height() / 2.0f - mCursorRect.Height() / 2.0f));
  }
  mFont->DrawTextAligned(area, mText, TA_HCENTER | TA_VCENTER, Colour(1.0f, 1.0f, 1.0f, 1.0f), 1.0f);
}

void GuiEdit::SetAlpha(float alpha) { SetSpriteAlpha(mImage, alpha); }

}  // namespace Orvik
