#include "game/gui/SeenWhole.h"

#include "engine/app/InputManager.h"
#include "engine/render/RenderSystem.h"
#include "game/util/GuiClick.h"

void SeenWhole::Restart() {
  mWholeFrom = 0;
  mPartFrame = 0;
  mDrawnWhole = false;
}

void SeenWhole::Drawn(bool whole) {
  const Orvik::RenderSystem* render = Orvik::RenderSystem::Instance();
  const uint32_t frame = render ? render->GetFrameNumber() : 0;
  if (!whole) {
    mWholeFrom = 0;
    mPartFrame = frame;
    mDrawnWhole = false;
    return;
  }
  mDrawnWhole = true;
  // A repaint between frames draws under the number of the frame before,
  // which may have shown it coming in: only a later frame counts.
  if (mWholeFrom == 0 && frame > mPartFrame) mWholeFrom = frame;
}

bool SeenWhole::SeenWithButtonUp() const {
  if (GuiClick::ButtonDown()) return false;
  if (!Orvik::RenderSystem::Instance()) return mDrawnWhole;
  const Orvik::InputManager* input = Orvik::InputManager::Instance();
  return mWholeFrom != 0 && input && input->mShownBeforeRead >= mWholeFrom;
}
