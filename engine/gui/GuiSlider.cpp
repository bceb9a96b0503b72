/*
 * Turns a mouse drag into a value from 0 to 1 and draws the bar from one image. Update derives the
 * value from the mouse while the slider is pressed, then places the thumb and sizes the fill from
 * it; Draw only uses those results. The constructor and SetValue end with Update, so that both
 * follow at once.
 */
#include "engine/gui/GuiSlider.h"

#include <algorithm>
#include <cmath>

#include "engine/gui/GuiImage.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteManager.h"
#include "engine/script/LuaObject.h"

namespace Orvik {

GuiSlider::GuiSlider(const LuaObject& table) {
  ReadElementName(table, *this, "Teg 'Name' not found. (GuiSlider::GuiSlider)");
  std::string image;
  if (table.ReadString("Image", image)) mImage = _GetSpriteManager()->CreateSprite(image);
  table.ReadVector2("Pos", mLocalPos);
  if (table.ReadRect("Track", mTrackRect)) mHitRect = Rect(0, 0, mTrackRect.Width(), mTrackRect.Height());
  table.ReadRect("Full", mFullRect);
  table.ReadRect("Thumb", mThumbRect);
  const LuaObject horizontal = table.GetField("Horizontal");
  // Only the number 0 makes the slider vertical; an absent key or another type leaves it
  // horizontal.
  if (horizontal.IsNumber() && horizontal.ToNumber() == 0.0f) mHorizontal = 0;
  Update();
}

void GuiSlider::SetValue(float value) {
  value = std::clamp(value, 0.0f, 1.0f);
  // A NaN fails every comparison, so clamping cannot be relied on to remove it.
  if (std::isnan(value)) value = 0.0f;
  mValue = value;
  mLastValue = value;
  Update();
}

void GuiSlider::Update() {
  // A value set while hidden is stored, but thumb and fill catch up only at the first update after
  // showing.
  if (!mVisible) return;
  const float tw = mHitRect.Width(), th = mHitRect.Height();
  const float mw = mThumbRect.Width(), mh = mThumbRect.Height();
  // A track no longer than its thumb has no room to slide: the value stays.
  const float travel = mHorizontal ? tw - mw : th - mh;
  if (mState == GS_PRESSED && travel > 0.0f) {
    const Vector2 mouse = GuiMousePosition();
    // Half a thumb is taken off so that the thumb's middle sits under the mouse. With mPos.x 100,
    // track 200, thumb 20 and mouse 200: (200 - 100 - 10) / 180 = 0.5, the thumb starts at 190 and
    // the fill is 100 long.
    const float value = mHorizontal ? (mouse.x - mPos.x - mw / 2.0f) / travel
                                    : (mouse.y - mPos.y - mh / 2.0f) / travel;
    mValue = std::clamp(value, 0.0f, 1.0f);
  }
  if (mHorizontal) {
    mThumbPos = Vector2(mPos.x + mValue * (tw - mw), mPos.y + th / 2.0f - mh / 2.0f);
    mFillLength = mValue * (tw - mw) + mw / 2.0f;
  } else {
    mThumbPos = Vector2(mPos.x + tw / 2.0f - mw / 2.0f, mPos.y + mValue * (th - mh));
    mFillLength = mValue * (th - mh) + mh / 2.0f;
  }
}

void GuiSlider::Draw() {
  if (!mVisible || !mImage) return;
  const int x = ToPixel(mPos.x), y = ToPixel(mPos.y);
  // The three parts share one sprite, so each source rectangle must be set just before its draw;
  // the thumb comes last to lie on top.
  mImage->SetSrcRect(mTrackRect);
  mImage->Draw(x, y);
  Rect fill = mFullRect;
  if (mHorizontal) {
    fill.right = fill.left + mFillLength;
  } else {
    fill.bottom = fill.top + mFillLength;
  }
  mImage->SetSrcRect(Rect(std::trunc(fill.left), std::trunc(fill.top), std::trunc(fill.right),
                          std::trunc(fill.bottom)));
  mImage->Draw(x, y);
  mImage->SetSrcRect(mThumbRect);
  mImage->Draw(ToPixel(mThumbPos.x), ToPixel(mThumbPos.y));
}

void GuiSlider::SetAlpha(float alpha) { SetSpriteAlpha(mImage, alpha); }

}  // namespace Orvik
