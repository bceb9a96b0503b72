#include "game/entity/Clickable.h"

#include "engine/app/InputManager.h"
#include "game/util/GameFlags.h"

bool Clickable::HitTest(const Orvik::Vector2& point) {
  if (!mRect.Contains(point.x, point.y)) return false;
  mHover = 1;
  return true;
}

bool Clickable::IsClickAccepted() const {
  const Orvik::InputManager* input = Orvik::InputManager::Instance();
  // Only the frame the button goes down counts: a held button is no click.
  const bool freshPress = input && input->mLeftButton != 0 && input->mPrevLeftButton == 0;
  return freshPress && !gClickLocked && !gGamePaused && mHover > -1;
}

bool Clickable::OnClick() {
  if (!IsClickAccepted()) return false;
  ChangeGui();
  mClicked = 1;
  return true;
}
