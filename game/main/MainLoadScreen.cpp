/*
 * Draws a loading picture whose bar catches up smoothly with each reported fraction. DrawProgress
 * keeps the last two fractions and holds its caller in a loop of DrawFrame calls until the bar has
 * travelled from one to the other. DrawFrame goes through the application when there is one, and
 * through the render system alone otherwise.
 */
#include "game/main/MainLoadScreen.h"

#include <algorithm>

#include "engine/app/TimerManager.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteManager.h"
#include "game/main/GameApplication.h"

namespace {
// The bar's loaded place, kept from the first screen of the process: later
// screens start from the same rectangle, whatever the sprite was left with.
struct BarPlace {
  // Set by the first DrawFrame that has a bar sprite; src and pos do not change after that.
  bool known = false;
  Orvik::Rect src;
  Orvik::Vector2 pos;
};
BarPlace gBarPlace;
constexpr float kBarInset = 10.0f;

void DrawAtOwnSize(Orvik::Sprite* sprite) {
  if (!sprite) return;
  sprite->DrawStretched(static_cast<int>(sprite->mPos.x), static_cast<int>(sprite->mPos.y),
                        static_cast<int>(sprite->mSrcRect.Width()), static_cast<int>(sprite->mSrcRect.Height()));
}
}  // namespace

MainLoadScreen::MainLoadScreen() {
  Orvik::SpriteManager* sprites = Orvik::_GetSpriteManager();
  mBackground = sprites->CreateSpriteFromScript("main_load.lua", "Background");
  mProgressbar = sprites->CreateSpriteFromScript("main_load.lua", "Progressbar");
  mProgressbarPanel = sprites->CreateSpriteFromScript("main_load.lua", "ProgressbarPanel");
}

MainLoadScreen::~MainLoadScreen() {
  if (Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance()) {
    for (Orvik::Sprite* sprite : {mBackground, mProgressbar, mProgressbarPanel})
      if (sprite) sprites->DeleteSprite(sprite);
  }
}

// Keeps the right edge and moves the left one. A bar loaded from 0 to 210 at f 0.5 gets the width
// (210 - 10) * 0.5 = 100, so its source runs from 110 to 210.
Orvik::Rect MainLoadScreen::BarSource(const Orvik::Rect& loaded, float f) {
  const float width = (loaded.right - loaded.left - kBarInset) * f;
  return Orvik::Rect(loaded.right - width, loaded.top, loaded.right, loaded.bottom);
}

void MainLoadScreen::DrawProgress(float p) {
  p = std::clamp(p, 0.0f, 1.0f);
  // Zero starts a new run: both fractions are cleared and nothing is drawn.
  if (p == 0.0f) {
    mPrevious = mCurrent = 0.0f;
    return;
  }
  mPrevious = mCurrent;
  mCurrent = p;

  Orvik::TimerManager* timer = Orvik::_GetTimerManager();
  timer->Reset();
  Orvik::RenderSystem* render = Orvik::RenderSystem::Instance();
  if (render) render->BeginFrame();
  for (;;) {
    timer->Update();
    float t = timer->mElapsed;
    // The last pass is clamped to the full time, so a slow frame cannot carry the bar past p.
    // Going from 0.25 to 0.75, t = 0.1 shows 0.5.
    const bool last = t >= kEaseSeconds;
    if (last) t = kEaseSeconds;
    DrawFrame(mPrevious + (mCurrent - mPrevious) * t / kEaseSeconds);
    if (last) break;
  }
}

void MainLoadScreen::DrawFrame(float f) {
  Orvik::RenderSystem* render = Orvik::RenderSystem::Instance();
  GameApplication* app = gApplication;
  if (render && app) {
    app->BeginPicture();
  } else if (render) {
    render->BeginScene(nullptr);
  }
  if (mProgressbar) {
    if (!gBarPlace.known) gBarPlace = {true, mProgressbar->mSrcRect, mProgressbar->mPos};
    mProgressbar->SetSrcRect(BarSource(gBarPlace.src, f));
    mProgressbar->mPos = Orvik::Vector2(gBarPlace.pos.x + kBarInset, gBarPlace.pos.y);
  }
  DrawAtOwnSize(mBackground);
  DrawAtOwnSize(mProgressbar);
  DrawAtOwnSize(mProgressbarPanel);
  if (app) {
    app->PresentScreen(true);
  } else if (render) {
    render->EndScene();
  }
  if (render) render->Present();
}
