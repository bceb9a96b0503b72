/*
 * Decides whether the system arrow shows and draws the game's cursor, while recording which
 * texture and hot spot were last handed over.
 */
#include "engine/render/CursorManager.h"

#include <atomic>

#include "engine/render/NullSprite.h"
#include "engine/render/Sprite.h"
#include "engine/util/NumberFit.h"

namespace Orvik {

namespace {
// Not cleared by the destructor, so it stays true once a manager has existed.
std::atomic<bool> gCursorManagerCreated{false};
}  // namespace

CursorManager::CursorManager() { gCursorManagerCreated = true; }

CursorManager::~CursorManager() = default;

bool CursorManager::WasCreated() { return gCursorManagerCreated; }

void CursorManager::ApplyCursor() {
  if (!mCursor || !mCursor->GetTexture()) return;
  mDeviceCursor = mCursor->GetTexture();
  mDeviceHotSpotX = ClampToInteger<int>(mHotSpot.x);
  mDeviceHotSpotY = ClampToInteger<int>(mHotSpot.y);
}

bool CursorManager::UpdateSystemCursor(bool windowActive, bool overClientArea) {
  const bool hideArrow = windowActive && overClientArea && !(mArrowWanted && mArrowAllowed);
  // Outside the client area or in an inactive window the arrow shows whatever the two flags say.
  mOwnCursorShown = hideArrow;
  return !hideArrow;
}

void CursorManager::DrawCursor(int x, int y, int width, int height) {
  // The cast yields null for a missing cursor or one that is no Sprite, and then nothing is drawn.
  if (auto* sprite = dynamic_cast<Sprite*>(mCursor)) sprite->DrawStretched(x, y, width, height);
}

}  // namespace Orvik
