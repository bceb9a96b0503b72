/*
 * Gives widgets their position and mouse handling, along with shared helpers for the mouse, the
 * frame time and whole pixels. CheckMouse reads the mouse and passes it to CheckMouseAt, which
 * tests the hit rectangle placed at mPos, so a stale position means a stale hit test. A press is
 * remembered in mPressed, and a release over the element becomes a message to the GuiManager.
 */
#include "engine/gui/GuiElement.h"

#include <cmath>

#include "engine/app/InputManager.h"
#include "engine/app/TimerManager.h"
#include "engine/gui/GuiManager.h"
#include "engine/render/RenderSystem.h"

namespace Orvik {

Vector2 GuiMousePosition() {
  const InputManager* input = _GetInputManager();
  if (!input) return {};
  const Vector2 window(input->mMouseX, input->mMouseY);
  RenderSystem* render = RenderSystem::Instance();
  return render ? render->ScreenToVirtual(window) : window;
}

bool GuiLeftButtonDown() {
  const InputManager* input = _GetInputManager();
  return input && input->mLeftButton != 0;
}

int ToPixel(float value) {
  constexpr float kLimit = 2147483520.0f;  // the largest float below 2^31
  if (std::isnan(value)) return 0;
  // 2^31 - 1 has no exact float and would round up to 2^31, which no int can hold, so the clamp
  // uses a limit that converts exactly.
  if (value >= kLimit) return static_cast<int>(kLimit);
  if (value <= -kLimit) return -static_cast<int>(kLimit);
  return static_cast<int>(value);
}

float GuiFrameTime() {
  const TimerManager* timer = TimerManager::Instance();
  return timer ? timer->mDeltaTime : 0.0f;
}

void GuiElement::UpdatePosition(const Vector2& parentPos) { mPos = mLocalPos + parentPos; }

bool GuiElement::CheckMouse() {
  if (mDisabled || !mVisible) return false;
  return CheckMouseAt(GuiMousePosition(), GuiLeftButtonDown());
}

bool GuiElement::CheckMouseAt(const Vector2& mouse, bool leftDown) {
  if (mDisabled || !mVisible) return false;
  const Rect hit(mPos.x + mHitRect.left, mPos.y + mHitRect.top, mPos.x + mHitRect.right,
                 mPos.y + mHitRect.bottom);
  mHover = hit.Contains(mouse.x, mouse.y) ? 1 : 0;
  if (mHover) {
    if (mLastState != GS_CLICKED) mState = GS_HOVER;
    // The button's state is polled, so moving onto the element with the button already held also
    // counts as a press. While it stays held, mPressed survives leaving the element, and coming
    // back before the release still makes a click.
    if (leftDown) {
      mPressed = 1;
      mState = GS_PRESSED;
    }
  }
  if (!leftDown) {
    if (!mHover) {
      if (mPressed || mLastState == GS_CLICKED) {
        mState = GS_IDLE;
        mLastState = GS_IDLE;
      } else {
        mState = GS_OUTSIDE;
      }
    } else if (mPressed) {
      // Down over the element in one frame gives GS_PRESSED; up over it in the next gives
      // GS_CLICKED here. A release outside took the branch above and cancelled the press.
      mState = GS_CLICKED;
    }
    mPressed = 0;
  }
  if (mState == GS_CLICKED) {
    if (GuiManager* manager = GuiManager::Instance()) manager->SetMessages(this);
    // GS_CLICKED does not outlast this call, so later code learns of the click from the message
    // and not from mState.
    mState = GS_IDLE;
    mLastState = GS_IDLE;
  }
  return true;
}

void GuiElement::ClearMouseState() {
  mHover = 0;
  mPressed = 0;
  mState = GS_IDLE;
  mLastState = GS_IDLE;
}

}  // namespace Orvik
