/*
 * Builds a button from a Lua table and draws whichever look its current state selects. The
 * constructor fills parallel arrays indexed by Look, and Draw layers the image, sprite, animation
 * and caption of one look in that order. Sprite offsets are added to the button's position while
 * drawing, but caption areas are moved in Update, so Update has to run after a move and before
 * Draw for the captions to follow.
 */
#include "engine/gui/GuiButton.h"

#include "engine/gui/GuiImage.h"
#include "engine/gui/GuiManager.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteManager.h"
#include "engine/script/LuaObject.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundManager.h"

namespace Orvik {

namespace {

// The order must match the Look enum. Each name is appended to a prefix to form a table key, so
// look 1 reads "TextOver", "SprOver" and "AniSprOver".
constexpr const char* kLookNames[GuiButton::kLookCount] = {"Normal", "Over", "Pressed", "Disabled"};

Rect Moved(const Rect& rect, const Vector2& by) {
  return Rect(rect.left + by.x, rect.top + by.y, rect.right + by.x, rect.bottom + by.y);
}

}  // namespace

GuiButton::GuiButton(const LuaObject& table) {
  ReadElementName(table, *this, "Teg 'Name' not found. (GuiButton::GuiButton)");
  std::string image;
  if (table.ReadString("Image", image)) mImage = _GetSpriteManager()->CreateSprite(image);
  table.ReadVector2("Pos", mLocalPos);
  if (table.ReadRect("Normal", mRects[kNormal])) {
    // Copied before "Disabled" is read below, so that the file's own rectangle can replace this
    // fallback. The hit rectangle keeps just the size: a Normal of (100, 40, 180, 60) gives (0, 0,
    // 80, 20).
    mRects[kDisabled] = mRects[kNormal];
    mHitRect = Rect(0, 0, mRects[kNormal].Width(), mRects[kNormal].Height());
  }
  table.ReadRect("Over", mRects[kOver]);
  table.ReadRect("Pressed", mRects[kPressed]);
  table.ReadRect("Disabled", mRects[kDisabled]);

  std::string caption;
  // Without a "Caption" key the text tables are not read and mHasCaption stays 0, so a later
  // SetCaption or SetText shows nothing.
  if (table.ReadString("Caption", caption)) {
    mHasCaption = 1;
    for (int look = 0; look < kLookCount; ++look) {
      const LuaObject text = table.GetField(std::string("Text") + kLookNames[look]);
      if (!text.IsTable()) continue;
      mCaptions[look].mText.Load(text);
      // Assigned after Load so that the shared key wins over whatever Load put there.
      mCaptions[look].mText.mCaption = caption;
      text.ReadRect("TextArea", mCaptions[look].mArea);
    }
  }
  for (int look = 0; look < kLookCount; ++look) {
    const LuaObject sprite = table.GetField(std::string("Spr") + kLookNames[look]);
    if (sprite.IsTable()) {
      mStateSprites[look].mSprite = _GetSpriteManager()->CreateSpriteFromTable(sprite);
      sprite.ReadVector2("Pos", mStateSprites[look].mOffset);
    }
    const LuaObject animation = table.GetField(std::string("AniSpr") + kLookNames[look]);
    if (animation.IsTable()) {
      mStateAnimations[look].mSprite = _GetSpriteManager()->CreateAnimatedSpriteFromTable(animation);
      animation.ReadVector2("Pos", mStateAnimations[look].mOffset);
    }
  }
  std::string sound;
  if (table.ReadString("SoundPressed", sound)) {
    if (SoundManager* sounds = SoundManager::Instance()) mSoundPressed = sounds->GetSound(sound);
  }
}

void GuiButton::SetFrame(uint16_t n) {
  for (StateAnimation& state : mStateAnimations) {
    if (state.mSprite && state.mSprite->mFrames.size() > n) state.mSprite->mFrame = n;
  }
}

void GuiButton::SetCaption(const std::string& key) {
  // The disabled caption is left out and keeps the key it got in the constructor.
  for (int look : {kNormal, kOver, kPressed}) mCaptions[look].mText.mCaption = key;
}

void GuiButton::SetText(const std::u16string& text) {
  for (int look : {kNormal, kOver, kPressed}) mCaptions[look].mText.mText = text;
}

// Disabled outranks everything, and pressed needs hover as well: a button still in the pressed
// state but no longer hovered shows the normal look.
GuiButton::Look GuiButton::GetLook() const {
  if (mDisabled) return kDisabled;
  if (!mHover) return kNormal;
  return mState == GS_PRESSED ? kPressed : kOver;
}

void GuiButton::Update() {
  if (!mVisible) return;
  if (mHasCaption) {
    // Computed afresh from the relative area each time, so repeated updates do not add up the
    // offset.
    for (Caption& caption : mCaptions) caption.mText.mTextArea = Moved(caption.mArea, mPos);
  }
  GuiManager* manager = GuiManager::Instance();
  // Just the front message is compared, so a click queued behind another makes no sound until it
  // reaches the front.
  if (manager && !manager->mMessages.empty() && manager->mMessages.front() == this && mSoundPressed) {
    mSoundPressed->Play(false);
  }
}

void GuiButton::Draw() {
  if (!mVisible) return;
  const Look look = GetLook();
  const int x = ToPixel(mPos.x), y = ToPixel(mPos.y);
  if (mImage) {
    mImage->SetSrcRect(mRects[look]);
    mImage->Draw(x, y);
  }
  if (Sprite* sprite = mStateSprites[look].mSprite) {
    const Vector2 at = mPos + mStateSprites[look].mOffset;
    sprite->Draw(ToPixel(at.x), ToPixel(at.y));
  }
  if (AnimatedSprite* animation = mStateAnimations[look].mSprite) {
    animation->DrawFrameAt(mPos + mStateAnimations[look].mOffset, animation->mFrame);
  }
  if (mHasCaption) {
    // A disabled button whose disabled caption has an empty area borrows the normal caption
    // instead of drawing no text.
    const bool ownDisabled = look == kDisabled && !mCaptions[kDisabled].mArea.IsEmpty();
    const Look captionLook = look == kDisabled && !ownDisabled ? kNormal : look;
    mCaptions[captionLook].mText.Draw();
  }
}

void GuiButton::SetColour(const Colour& colour) {
  if (mImage) mImage->SetColour(colour);
  // The disabled caption and sprite keep their own colour, whereas the image and all four
  // animations are tinted.
  for (int look : {kNormal, kOver, kPressed}) {
    mCaptions[look].mText.SetColour(colour);
    if (mStateSprites[look].mSprite) mStateSprites[look].mSprite->SetColour(colour);
  }
  for (StateAnimation& state : mStateAnimations) {
    if (state.mSprite) state.mSprite->SetColour(colour);
  }
}

void GuiButton::SetAlpha(float alpha) {
  SetSpriteAlpha(mImage, alpha);
  for (int look : {kNormal, kOver, kPressed}) {
    Text& text = mCaptions[look].mText;
    // Red, green and blue are carried over from the caption's present colour, so fading does not
    // undo an earlier SetColour.
    text.SetColour(Colour(text.mColour.r, text.mColour.g, text.mColour.b, alpha));
    SetSpriteAlpha(mStateSprites[look].mSprite, alpha);
  }
  for (StateAnimation& state : mStateAnimations) SetSpriteAlpha(state.mSprite, alpha);
}

}  // namespace Orvik
