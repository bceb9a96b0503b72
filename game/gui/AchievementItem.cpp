/*
 * Draws one achievement row at mPosition from pictures of its own and from sprites and text
 * objects that all rows share. Load reads the pictures and the progress switch; the owner then
 * sets mData, without which Draw does nothing, and the position before each draw. Because the text
 * objects are shared, each row fills in its own strings just before drawing, and DrawText puts
 * their area and colour back afterwards. The fill of the progress bar is likewise cut to length
 * anew by each row.
 */
#include "game/gui/AchievementItem.h"

#include <algorithm>
#include <cmath>

#include "engine/gui/Text.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteManager.h"
#include "engine/script/LocaleManager.h"
#include "engine/script/LuaObject.h"
#include "engine/script/TextConversion.h"
#include "game/records/Achievement.h"

namespace {
std::u16string Count(uint32_t value) {
  // 1000 is still written out, while 1001 and 1999 both become "1K", since the division drops the
  // remainder.
  if (value <= 1000) return Orvik::AnsiToUtf16(std::to_string(value));
  return Orvik::AnsiToUtf16(std::to_string(value / 1000) + "K");
}

void DrawSprite(Orvik::Sprite* sprite, const Orvik::Colour& colour, const Orvik::Rect& clip, float x, float y) {
  if (!sprite) return;
  sprite->SetColour(colour);
  sprite->DrawClippedKeepRect(clip, x, y);
}
}  // namespace

void AchievementItem::Load(const Orvik::LuaObject& entry, const Shared& shared) {
  if (!entry.IsTable()) return;
  mShared = shared;
  const Orvik::LuaObject image = entry.GetField("Image");
  Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance();
  if (image.IsTable() && sprites) {
    const Orvik::LuaObject enabled = image.GetField("Enabled");
    if (enabled.IsTable()) mEnabledImage = sprites->CreateSpriteFromTable(enabled);
    const Orvik::LuaObject disabled = image.GetField("Disabled");
    if (disabled.IsTable()) mDisabledImage = sprites->CreateSpriteFromTable(disabled);
  }
  const Orvik::LuaObject progress = entry.GetField("useProgress");
  // Only an explicit 0 turns the progress off; a missing or non-numeric field leaves it on.
  if (progress.IsNumber() && progress.ToNumber() == 0.0f) mUseProgress = 0;
}

std::u16string AchievementItem::ProgressText(uint32_t progress, uint32_t maximum) {
  return Count(progress) + u"/" + Count(maximum);
}

float AchievementItem::BarLength(uint32_t progress, uint32_t maximum) {
  // Guards the division below. Otherwise 250 of 1000 gives 0.25 x 170 = 42.5, and 1500 of 1000 is
  // held at 170.
  if (maximum == 0) return 0.0f;
  const double part = std::min(1.0, static_cast<double>(progress) / static_cast<double>(maximum));
  return static_cast<float>(part * kBarLength);
}

void AchievementItem::DrawText(Orvik::Text* text, const Orvik::Rect& clip, float alpha) const {
  if (!text) return;
  // The text's area is relative to the row, so it is kept here and restored below; without that
  // the next row would start from this row's shifted place.
  const Orvik::Rect area = text->mTextArea;
  const Orvik::Colour colour = text->mColour;
  text->mTextArea = Orvik::Rect(area.left + mPosition.x, area.top + mPosition.y, area.right + mPosition.x,
                                area.bottom + mPosition.y);
  text->mClipRect = clip;
  text->mColour.a = alpha;
  text->Draw();
  text->mTextArea = area;
  text->mColour = colour;
}

void AchievementItem::Draw(float alpha, Orvik::Text* description, Orvik::Text* progress, const Orvik::Rect& clip,
                           Orvik::Text* prize, Orvik::Text* header) {
  if (!mData) return;
  const float x = mPosition.x, y = mPosition.y;
  const bool completed = mData->IsCompleted();
  // A sprite's own colour with the window's alpha in place of its own; white stands in when there
  // is no sprite.
  auto own = [alpha](const Orvik::Sprite* sprite) {
    Orvik::Colour colour = sprite ? sprite->mColour : Orvik::Colour(1, 1, 1, 1);
    colour.a = alpha;
    return colour;
  };
  const Orvik::Colour mountColour = own(mShared.mEnabledMount);
  DrawSprite(mShared.mEnabledMount, mountColour, clip, x, y);
  if (completed) DrawSprite(mEnabledImage, mountColour, clip, x + 20.0f, y + 12.0f);

  // Translated once: the string table does not change while the game runs.
  if (!mTranslated) {
    mHeader = Orvik::getStringByNameAsUtf16(mData->Header);
    mDescription = Orvik::getStringByNameAsUtf16(mData->Description);
    mTranslated = true;
  }
  if (header) {
    header->mCaption = mData->Header;
    header->mText = mHeader;
    DrawText(header, clip, alpha);
  }
  if (description) {
    description->mCaption = mData->Description;
    description->mText = mDescription;
    DrawText(description, clip, alpha);
  }
  if (mUseProgress) {
    // Without a progress text the header's object draws the numbers. Its header string has already
    // been drawn by now, and the next row sets it again.
    Orvik::Text* numbers = progress ? progress : header;
    if (mShownProgress != mData->mProgress || mShownMaximum != mData->MaxProgress) {
      mShownProgress = mData->mProgress;
      mShownMaximum = mData->MaxProgress;
      mProgressText = ProgressText(mShownProgress, mShownMaximum);
    }
    if (numbers) {
      numbers->mText = mProgressText;
      DrawText(numbers, clip, alpha);
    }
    if (mShared.mProgress) {
      Orvik::Rect source = mShared.mProgress->mSrcRect;
      // The sprite still has the length of the last row drawn, so the source is cut before this
      // row uses it. Moving only the right edge shows the left part of the bar.
      source.right = source.left + BarLength(mData->mProgress, mData->MaxProgress);
      mShared.mProgress->SetSrcRect(source);
    }
    const Orvik::Colour white(1.0f, 1.0f, 1.0f, alpha);
    DrawSprite(mShared.mBackProgress, white, clip, x + 295.0f, y + 99.0f);
    // At zero progress, or with a maximum of 0, only the empty bar behind is drawn.
    if (mData->mProgress > 0 && mData->MaxProgress > 0)
      DrawSprite(mShared.mProgress, white, clip, x + 295.0f, y + 99.0f);
  }
  if (prize) {
    if (mShownPrize != mData->Prize) {
      mShownPrize = mData->Prize;
      mPrizeText = Orvik::AnsiToUtf16(std::to_string(mShownPrize));
    }
    prize->mText = mPrizeText;
    DrawText(prize, clip, alpha);
  }
  // These come last so that they lie over the texts and the bar of an unfinished row: first the
  // quad, then the disabled picture, then the mount on top.
  if (!completed) {
    const Orvik::Colour quad = own(mShared.mDisabledQuad);
    DrawSprite(mShared.mDisabledQuad, quad, clip, x + 10.0f, y + 6.0f);
    DrawSprite(mDisabledImage, quad, clip, x + 20.0f, y + 12.0f);
    DrawSprite(mShared.mDisabledMount, quad, clip, x, y);
  }
}
