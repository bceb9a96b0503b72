/*
 * Moves and fades a dialog's container between three points derived from its scripted position.
 * Show and Hide only set the state and play a sound; UpdateWindow, called each frame, does the
 * motion and fading, and Draw lays the dimmer beneath the window. Clicks are let through by a
 * handshake: Draw tells mSeen whether the window was drawn in place, and UpdateWindow then asks it
 * about the button before setting mTakesClicks.
 */
#include "game/gui/GuiWindow.h"

#include <algorithm>
#include <cmath>

#include "engine/gui/GuiElement.h"
#include "engine/log/LogManager.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteManager.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundManager.h"

namespace {
void PlayOnce(const char* name) {
  Orvik::SoundManager* sounds = Orvik::SoundManager::Instance();
  if (!sounds) return;
  if (Orvik::Sound* sound = sounds->GetSound(name)) sound->Play(false);
}
}  // namespace

// The scripted position is the resting place: a window at (200, 150) enters from (100, 100) and
// leaves towards (300, 100).
GuiWindow::GuiWindow(const std::string& table, const std::string& file) : Orvik::GuiContainer(file, table) {
  const Orvik::Vector2 at = mPos;
  mStartPoint = Orvik::Vector2(at.x - 100.0f, at.y - 50.0f);
  mShownPoint = at;
  mEndPoint = Orvik::Vector2(at.x + 100.0f, at.y - 50.0f);
  mPosition = at;
  if (Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance()) {
    mDimmer = sprites->CreateSprite("empty");
    if (mDimmer) mDimmer->SetColour(0.0f, 0.0f, 0.0f, 0.0f);
  }
}

GuiWindow::~GuiWindow() {
  if (mDimmer)
    if (Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance()) sprites->DeleteSprite(mDimmer);
}

void GuiWindow::Show() {
  mPosition = mStartPoint;
  UpdatePosition(mPosition);
  mAlpha = 0.0f;
  mState = kShowing;
  mTakesClicks = false;
  mSeen.Restart();
  SetDisabled(false);
  // No press from the last time the window was open survives.
  for (Orvik::GuiElement* child : mChildren) child->ClearMouseState();
  Orvik::GuiContainer::Update();
  PlayOnce("show_window");
}

void GuiWindow::Hide() {
  mState = kHiding;
  PlayOnce("hide_window");
}

void GuiWindow::ProcessInput() {
  // Mouse state is wiped on each call until clicks are allowed, so a press made during the entry
  // cannot take effect later.
  if (mState == kShowing && !mTakesClicks) {
    for (Orvik::GuiElement* child : mChildren) child->ClearMouseState();
    return;
  }
  Orvik::GuiContainer::ProcessInput();
}

void GuiWindow::MoveToward(const Orvik::Vector2& target, float eltime) {
  const float dx = target.x - mPosition.x, dy = target.y - mPosition.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  if (length <= 0.0f) return;
  // The last step ends on the target: one past it would swing back and
  // forth about it.
  const float step = mSpeed * eltime;
  // Landing exactly on the target also matters to InPlace, which compares the two positions. At
  // 600 units a second, a 0.02 s frame moves 12 units.
  if (step >= length) {
    mPosition = target;
    return;
  }
  mPosition.x += dx / length * step;
  mPosition.y += dy / length * step;
}

void GuiWindow::UpdateWindow(float eltime) {
  if (mState == kShowing) {
    mAlpha = std::min(1.0f, mAlpha + mFadeSpeed * eltime);
    MoveToward(mShownPoint, eltime);
    if (mPosition.x > mShownPoint.x && mPosition.y > mShownPoint.y) mPosition = mShownPoint;
  } else if (mState == kHiding) {
    // Fading out runs twice as fast as fading in: 0.2 s from full alpha against 0.4 s.
    mAlpha -= 2.0f * mFadeSpeed * eltime;
    // From here IsClosed holds, and the container is disabled.
    if (mAlpha <= 0.0f) {
      mAlpha = 0.0f;
      SetAlpha(0.0f);
      SetDisabled(true);
    }
    MoveToward(mEndPoint, eltime);
    if (mPosition.x > mEndPoint.x && mPosition.y < mEndPoint.y) mPosition = mEndPoint;
  }
  SetAlpha(mAlpha);
  UpdatePosition(mPosition);
  // Seen in place with the button up: the next press is one made on it.
  if (InPlace() && mSeen.SeenWithButtonUp()) mTakesClicks = true;
}

void GuiWindow::Draw() {
  if (mState == kShowing) mSeen.Drawn(InPlace());
  if (mDimmer) {
    // The darkening follows the window's alpha and reaches 0.4 at most.
    mDimmer->SetColour(0.0f, 0.0f, 0.0f, mAlpha * kDimmerAlpha);
    mDimmer->DrawStretched(0, 0, 1024, 768);
  }
  Orvik::GuiContainer::Draw();
}
