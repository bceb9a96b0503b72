/*
 * Plays the start-up logos by one clock, mTime, which starts again for each logo. Load fetches the
 * first usable picture; Update fetches the rest, sets the opacity and moves mIndex on; Draw shows
 * the current logo and sets mDrawn, which lets Update load the others. Update returns false when
 * the last logo's time runs out, while a click past the last one clears mActive.
 */
#include "game/main/LogoScreen.h"

#include <algorithm>

#include "engine/app/InputManager.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteManager.h"

namespace {
constexpr const char* kFiles[LogoScreen::kFileCount] = {"logo1.jpg", "logo2.jpg", "logo3.jpg", "logo4.jpg"};
}  // namespace

void LogoScreen::LoadFrom(bool firstOnly) {
  Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance();
  while (mNextFile < kFileCount) {
    // The index moves on before the file is tried, so one that gives no picture is passed over and
    // not tried again.
    const char* file = kFiles[mNextFile++];
    Orvik::Sprite* logo = sprites ? sprites->CreateSprite(file) : nullptr;
    if (logo && logo->GetTexture()) {
      mLogos.push_back(logo);
      if (firstOnly) return;
    } else if (logo) {
      sprites->DeleteSprite(logo);
    }
  }
}

void LogoScreen::Load() {
  mNextFile = 0;
  LoadFrom(true);
  if (mLogos.empty()) {
    mActive = false;
  } else {
    mIndex = 0;
  }
}

bool LogoScreen::Update(Real eltime) {
  const Orvik::InputManager* input = Orvik::InputManager::Instance();
  // Only the press itself counts: a button held down skips one logo, not one per frame.
  const bool clicked = input && input->mLeftButton && !input->mPrevLeftButton;
  // The rest are in place before anything can move on to the next logo.
  if (mNextFile < kFileCount && (mDrawn || clicked || mTime + eltime > kLogoSeconds)) LoadFrom(false);
  if (clicked) {
    ++mIndex;
    mTime = 0.0f;
    mAlpha = 0.0f;
    if (AtEnd()) mActive = false;
  }
  mTime += eltime;
  // The opacity grows by the elapsed seconds, so it is full about one second in and then stays
  // capped at 1.
  if (mTime >= kFadeInStart && mTime < kFadeOutStart) mAlpha = std::min(1.0f, mAlpha + eltime);
  if (mTime > kFadeOutStart && mTime < kLogoSeconds) mAlpha = std::max(0.0f, mAlpha - eltime);
  if (mTime > kLogoSeconds) {
    ++mIndex;
    mTime = 0.0f;
    if (AtEnd()) {
      mActive = false;
      return false;
    }
  }
  if (AtEnd() || !mActive) return true;
  mLogos[static_cast<std::size_t>(mIndex)]->SetColour(1.0f, 1.0f, 1.0f, mAlpha);
  return true;
}

void LogoScreen::Draw() {
  if (!mActive || mIndex < 0 || AtEnd()) return;
  mLogos[static_cast<std::size_t>(mIndex)]->Draw(0, 0);
  mDrawn = true;
}
