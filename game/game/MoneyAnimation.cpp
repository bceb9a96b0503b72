/*
 * Shows short texts that rise and fade beside an animated picture. Add queues an entry, Update
 * ages it, picks its frame and opacity and drops it once its life is over, and Draw paints from
 * those values. All entries share the sprite and font that Load fetches, so Draw tints the sprite
 * for each entry and then puts it back to white.
 */
#include "game/game/MoneyAnimation.h"

#include <cmath>

#include "engine/gui/Font.h"
#include "engine/gui/FontManager.h"
#include "engine/gui/TextAlign.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/render/SpriteManager.h"
#include "engine/script/TextConversion.h"
#include "engine/util/Rect.h"

namespace {

constexpr float kFadeInShare = 0.3f;
constexpr float kFadeOutShare = 0.7f;
constexpr float kTextColumnWidth = 25.0f;
constexpr float kTextAreaHeight = 50.0f;

// Takes the share of life passed: 0.15 gives 0.5 while fading in, and 0.85 gives about 0.5 while
// fading out. The last branch divides by the fade-in share, which fits only while the two shares
// add up to 1; otherwise opacity would jump at the start of the fade-out.
float FadeAt(float p) {
  if (p < kFadeInShare) return p / kFadeInShare;
  if (p <= kFadeOutShare) return 1.0f;
  return (1.0f - p) / kFadeInShare;
}

}  // namespace

void MoneyAnimation::Add(const std::string& text, float delay, float x, float y, const Orvik::Colour& colour) {
  Coin coin;
  coin.x = x;
  coin.y = y;
  coin.text = text;
  // A delay of 0.5 starts the age at -0.5; Update and Draw pass the coin over until its age
  // reaches zero.
  coin.t = -delay;
  coin.frame = 0;
  coin.colour = colour;
  mCoins.push_back(std::move(coin));
}

void MoneyAnimation::Load() {
  mSprite = Orvik::_GetSpriteManager()->CreateAnimatedSpriteFromScript("shop.lua", "MoneyAnimatedSprite");
  mFont = Orvik::_GetFontManager()->GetFont("font02.fnt");
}

bool MoneyAnimation::Update(Real eltime) {
  const std::size_t frameCount = mSprite ? mSprite->mFrames.size() : 0;
  for (Coin& coin : mCoins) {
    coin.t += eltime;
    // Written as a negation so that an age that is not a number is skipped too and never reaches
    // the integer cast.
    if (!(coin.t >= 0.0f)) continue;
    // A picture without frames has nothing to step through.
    if (frameCount > 0) {
      // In double and floored first, so a long frame time cannot overflow an int.
      const double step = std::floor(static_cast<double>(coin.t) * kFramesPerSecond);
      // The frames loop: with 8 frames, step 19 shows frame 3.
      coin.frame = static_cast<uint16_t>(std::fmod(step, static_cast<double>(frameCount)));
    }
    coin.colour.a = FadeAt(coin.t / kLifeSeconds);
  }
  RemoveFinished();
  return true;
}

void MoneyAnimation::Draw() {
  for (const Coin& coin : mCoins) {
    if (!(coin.t >= 0.0f)) continue;
    const float top = coin.y - coin.t * kRisePerSecond;
    float width = 0.0f;
    if (mSprite) {
      mSprite->SetColour(1.0f, 1.0f, 1.0f, coin.colour.a);
      mSprite->DrawFrame(coin.frame, static_cast<int>(coin.x), static_cast<int>(top));
      width = mSprite->GetFrameRect(coin.frame).Width();
    }
    if (mFont) {
      const Orvik::Rect area(coin.x + width, top, coin.x + width + kTextColumnWidth, top + kTextAreaHeight);
      mFont->DrawTextArea(area, Orvik::AnsiToUtf16(coin.text), 1.0f, 1.0f, Orvik::TA_HCENTER | Orvik::TA_TOP,
                          coin.colour, 0.9f, 0.7f);
      if (Orvik::Sprite* image = mFont->GetImage()) image->SetColour(1.0f, 1.0f, 1.0f, 1.0f);
    }
    if (mSprite) mSprite->SetColour(1.0f, 1.0f, 1.0f, 1.0f);
  }
}

void MoneyAnimation::RemoveFinished() {
  // Written as "not kept" so a coin whose age is not a number goes too.
  mCoins.remove_if([](const Coin& coin) { return !(coin.t <= kLifeSeconds); });
}
