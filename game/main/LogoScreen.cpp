#include "game/main/LogoScreen.h"

#include <algorithm>

#include "engine/app/InputManager.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteManager.h"

void LogoScreen::Load() {
  Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance();
  if (sprites) {
    for (const char* file : {"logo1.jpg", "logo2.jpg", "logo3.jpg", "logo4.jpg"}) {
      Orvik::Sprite* logo = sprites->CreateSprite(file);
      if (logo && logo->GetTexture()) {
        mLogos.push_back(logo);
      } else if (logo) {
        sprites->DeleteSprite(logo);
      }
    }
  }
  if (mLogos.empty()) {
    mActive = false;
  } else {
    mIndex = 0;
  }
}

bool LogoScreen::Update(Real eltime) {
  const Orvik::InputManager* input = Orvik::InputManager::Instance();
  if (input && input->mLeftButton && !input->mPrevLeftButton) {
    ++mIndex;
    mTime = 0.0f;
    mAlpha = 0.0f;
    if (AtEnd()) mActive = false;
  }
  mTime += eltime;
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
}
