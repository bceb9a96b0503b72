/*
 * Shows mRows rows out of mItems and keeps the arrows, the slider and the wheel in step with them.
 * mFirst is the item in the top row; code that moves it must call RebuildVisible, which copies the
 * rows in view into mVisibleItems and sets the slider to match. Update reads the controls and the
 * mouse, and Draw shows the copied rows. mSelected is an index into mItems, while mHoverRow is an
 * index into mVisibleItems.
 */
#include "engine/gui/GuiList.h"

#include <algorithm>

#include "engine/app/InputManager.h"
#include "engine/gui/Font.h"
#include "engine/gui/FontManager.h"
#include "engine/gui/GuiButton.h"
#include "engine/gui/GuiContainer.h"
#include "engine/gui/GuiImage.h"
#include "engine/gui/GuiManager.h"
#include "engine/gui/GuiSlider.h"
#include "engine/gui/TextAlign.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteManager.h"
#include "engine/script/LuaObject.h"

namespace Orvik {

namespace {

// The wheel's delta is divided by this to give rows.
constexpr float kWheelStep = 50.0f;
// Rows are drawn with their text box reaching this far left of the bar.
constexpr float kTextInset = 10.0f;

// One shared item with no text and value 0 lets GetSelectedItem return a reference even when the
// selection is out of range.
const GuiListItem& EmptyItem() {
  static const GuiListItem empty;
  return empty;
}

}  // namespace

GuiList::GuiList(const LuaObject& table, GuiContainer* container) {
  ReadElementName(table, *this, "Teg 'Name' not found. (GuiList::GuiList)");
  // The list joins the container before its arrows and slider are made, so it comes ahead of them
  // in the input and draw order and they are drawn over it. From here on the container owns it.
  GuiContainer::AddGuiElement(this, "list", container, mName);
  table.ReadVector2("Pos", mLocalPos);
  const LuaObject top = table.GetField("But_Top");
  if (top.IsTable()) {
    mTopButton = new GuiButton(top);
    GuiContainer::AddGuiElement(mTopButton, "button", container, mTopButton->mName);
  }
  const LuaObject bottom = table.GetField("But_Bottom");
  if (bottom.IsTable()) {
    mBottomButton = new GuiButton(bottom);
    GuiContainer::AddGuiElement(mBottomButton, "button", container, mBottomButton->mName);
  }
  const LuaObject slider = table.GetField("Slider");
  if (slider.IsTable()) {
    mSlider = new GuiSlider(slider);
    GuiContainer::AddGuiElement(mSlider, "slider", container, mSlider->mName);
  }
  std::string image;
  if (table.ReadString("Image", image)) mImage = _GetSpriteManager()->CreateSprite(image);
  std::string font;
  if (table.ReadString("Font", font)) mFont = _GetFontManager()->GetFont(font);
  if (table.ReadRect("ListRect", mListRect)) mHitRect = Rect(0, 0, mListRect.Width(), mListRect.Height());
  // Read after ListRect, so when both are given the hit rectangle takes this size.
  if (table.ReadRect("SrcRect", mSrcRect)) mHitRect = Rect(0, 0, mSrcRect.Width(), mSrcRect.Height());
  if (table.ReadRect("Hover", mHoverRect)) {
    mRowWidth = mHoverRect.Width();
    mRowHeight = mHoverRect.Height();
  }
  // Read after Hover, so the row size comes from Select when both are given.
  if (table.ReadRect("Select", mSelectRect)) {
    mRowWidth = mSelectRect.Width();
    mRowHeight = mSelectRect.Height();
  }
  table.ReadNumber("SRatio", mSRatio);
  // Without a row height there are no rows to show.
  if (mRowHeight > 0.0f) {
    const float rows = mListRect.Height() / mRowHeight;
    // Only whole rows count: a list 205 high with rows of 20 gives 10.25, so 10. The range test
    // also turns NaN and sizes too large for the cast into 0.
    mRows = rows > 0.0f && rows < 65536.0f ? static_cast<int32_t>(rows) : 0;
  }
  RebuildVisible();
}

void GuiList::AddItem(const std::u16string& text, int value) {
  mItems.push_back({text, value});
  // With a slider, an overflowing list jumps to its end so that the new row is in view: 12 items
  // and 10 rows give an mFirst of 2. Without a slider the view stays where it was.
  if (mSlider && Overflows()) {
    mSlider->mValue = 1.0f;
    mSlider->mLastValue = 1.0f;
    mSlider->Update();
    mFirst = GetItemCount() - mRows;
  }
  RebuildVisible();
}

bool GuiList::GetItem(int index, GuiListItem& out) const {
  if (index < 0 || index >= GetItemCount()) return false;
  out = mItems[index];
  return true;
}

const GuiListItem& GuiList::GetSelectedItem() const {
  if (mSelected < 0 || mSelected >= GetItemCount()) return EmptyItem();
  return mItems[mSelected];
}

// An index out of range leaves the selection as it was. Nothing scrolls, so the selected row may
// be out of view.
void GuiList::SetSelected(int index) {
  if (index >= 0 && index < GetItemCount()) mSelected = index;
}

int GuiList::FindItem(const std::u16string& text) const {
  for (int i = 0; i < GetItemCount(); ++i) {
    // Among equal texts the lowest index is returned.
    if (mItems[i].mText == text) return i;
  }
  return -1;
}

void GuiList::RemoveItem(int index) {
  if (index >= 0 && index < GetItemCount()) mItems.erase(mItems.begin() + index);
  // The selection and the view go back to the top even when the index was out of range and nothing
  // was erased.
  mSelected = 0;
  mFirst = 0;
  RebuildVisible();
}

void GuiList::RebuildVisible() {
  mVisibleItems.clear();
  for (int i = mFirst; i < mFirst + mRows && i < GetItemCount(); ++i) {
    // With a negative mFirst, only the items from index 0 on are copied.
    if (i >= 0) mVisibleItems.push_back(mItems[i]);
  }
  const bool overflows = Overflows();
  if (mSlider && overflows) {
    // Overflowing means more items than rows, so the divisor is at least 1. With 12 items, 10 rows
    // and mFirst 1 the slider stands at 0.5. mLastValue is set to the same value, or Update would
    // take the change for a drag.
    const float value = static_cast<float>(mFirst) / static_cast<float>(GetItemCount() - mRows);
    mSlider->mValue = std::clamp(value, 0.0f, 1.0f);
    mSlider->mLastValue = mSlider->mValue;
    mSlider->Update();
  }
  if (mTopButton) mTopButton->mVisible = overflows ? 1 : 0;
  if (mBottomButton) mBottomButton->mVisible = overflows ? 1 : 0;
}

void GuiList::HoldArrow(GuiButton* arrow, int step, float dt) {
  if (!arrow) return;
  if (arrow->mState == GS_PRESSED) {
    mHoldTime += dt;
    // mHoldTime starts at kHoldReady, far above the delay, so the first pressed frame scrolls at
    // once. The reset to 0 then makes the next step wait until more than the delay has passed.
    // Both arrows share this timer.
    if (mHoldTime > mRepeatDelay) {
      mFirst = std::max(mFirst + step, 0);
      // Keeps the last page full: with 12 items and 10 rows, a step to 3 is pulled back to 2.
      if (step > 0 && GetItemCount() < mFirst + mRows) mFirst = GetItemCount() - mRows;
      mHoldTime = 0.0f;
      RebuildVisible();
    }
  }
  const GuiManager* manager = GuiManager::Instance();
  if (manager && !manager->mMessages.empty() && manager->mMessages.front() == arrow) mHoldTime = kHoldReady;
}

// Call only while Overflows() holds, as the wheel code does; with fewer items than rows the first
// branch would give a negative index.
void GuiList::ClampFirst() {
  if (mFirst + mRows > GetItemCount()) {
    mFirst = GetItemCount() - mRows;
  } else if (mFirst < 0) {
    mFirst = 0;
  }
}

void GuiList::Update() {
  if (!mVisible) return;
  const float dt = GuiFrameTime();
  HoldArrow(mTopButton, -1, dt);
  HoldArrow(mBottomButton, 1, dt);
  // A difference between the two values means the slider was moved. With 30 items and 10 rows,
  // 0.74 gives 14.8 and so an mFirst of 14; RebuildVisible then sets the slider to 0.7, which
  // makes it stop at whole rows.
  if (mSlider && mSlider->mValue != mSlider->mLastValue) {
    mSlider->mLastValue = mSlider->mValue;
    if (Overflows()) mFirst = static_cast<int32_t>(static_cast<float>(GetItemCount() - mRows) * mSlider->mValue);
    RebuildVisible();
  }
  if (mHover) {
    const float wheel = _GetInputManager()->mWheel;
    if (wheel != 0.0f && Overflows()) {
      // A positive delta moves toward the start: from row 5, a wheel of 100 leads to row 3. The
      // result may lie outside the list until ClampFirst corrects it.
      mFirst = static_cast<int32_t>(static_cast<float>(mFirst) - wheel / kWheelStep);
      ClampFirst();
      RebuildVisible();
    }
    const Vector2 mouse = GuiMousePosition();
    const bool leftDown = GuiLeftButtonDown();
    for (int k = 0; k < static_cast<int>(mVisibleItems.size()); ++k) {
      const float x = mListRect.left + mPos.x;
      const float y = mListRect.top + mPos.y + static_cast<float>(k) * mRowHeight;
      if (Rect(x, y, x + mRowWidth, y + mRowHeight).Contains(mouse.x, mouse.y)) {
        mHoverRow = k;
        // Row k on screen is item mFirst + k, so with mFirst 7 the third row selects item 9. The
        // button is polled, so dragging over the rows carries the selection along.
        if (leftDown) mSelected = mFirst + k;
        break;
      }
      // Written for each row missed before a hit ends the loop, so -1 remains when the mouse is on
      // none of the rows.
      mHoverRow = -1;
    }
  }
  // With every row in view there is nothing to scroll, so the slider is put back to 0 each frame.
  if (!Overflows() && mSlider) {
    mSlider->mValue = 0.0f;
    mSlider->mLastValue = 0.0f;
    mSlider->Update();
  }
}

void GuiList::Draw() {
  if (!mVisible) return;
  if (mImage) {
    mImage->SetSrcRect(mSrcRect);
    mImage->Draw(ToPixel(mPos.x), ToPixel(mPos.y));
  }
  if (!mFont) return;
  const Colour textColour(1.0f, 1.0f, 1.0f, mTextAlpha);
  for (int k = 0; k < static_cast<int>(mVisibleItems.size()); ++k) {
    const float x = mListRect.left + mPos.x;
    const float y = mListRect.top + mPos.y + static_cast<float>(k) * mRowHeight;
    // mSelected is turned into a row on screen; a selected item out of view matches no k. The
    // hover picture is drawn after this one and the text last, so the text stays on top.
    if (mImage && k == mSelected - mFirst) {
      mImage->SetSrcRect(mSelectRect);
      mImage->Draw(ToPixel(x), ToPixel(y));
    }
    if (mImage && k == mHoverRow) {
      mImage->SetSrcRect(mHoverRect);
      mImage->Draw(ToPixel(x), ToPixel(y));
    }
    // The box begins 10 to the left of the row, so centred text sits 5 left of the row's middle.
    mFont->DrawTextAligned(Rect(x - kTextInset, y, x + mRowWidth, y + mRowHeight), mVisibleItems[k].mText,
                           TA_HCENTER | TA_VCENTER, textColour, mSRatio);
  }
}

void GuiList::SetAlpha(float alpha) {
  if (mTopButton) mTopButton->SetAlpha(alpha);
  if (mBottomButton) mBottomButton->SetAlpha(alpha);
  if (mSlider) mSlider->SetAlpha(alpha);
  SetSpriteAlpha(mImage, alpha);
  // The text has no sprite to hold its alpha, so the value is kept for Draw to put into the text
  // colour.
  mTextAlpha = alpha;
}

}  // namespace Orvik
