#include "game/util/Hint.h"

void Hint::SetPosition(float x, float y) {
  mAnchor = Orvik::Vector2(x, y);
  if (!mFixedCorner) mCorner = GetCornerByPosition();
}

int Hint::GetCornerByPosition() const {
  const bool upper = mAnchor.y < 384.0f;
  const bool left = mAnchor.x < 512.0f;
  if (upper) return left ? 3 : 2;
  return left ? 1 : 0;
}
