#include "game/gui/GamePanelPers.h"

namespace {
// Where the front portrait leaves to, the next three buyers, and the fourth
// waiting unseen.
constexpr GamePanelPers::Slot kSlots[] = {
    {86, 0, 1.5f, 1.5f}, {86, 52, 1.0f, 1.0f}, {49, 50, 0.8f, 0.8f}, {18, 48, 0.7f, 0.7f}, {-10, 45, 0.5f, 0.5f},
};
}  // namespace

void GamePanelPers::Reset() {
  mMoving = false;
  mMoveTime = 0.0f;
  mCursor = 0;
  mFade = 1.0f;
}

void GamePanelPers::AddBuyer(uint8_t kind) {
  mKinds.push_back(static_cast<uint8_t>(kind - kFirstBuyerKind));
  if (mKinds.size() != kPortraits) return;
  mPortraits.clear();
  for (int i = 0; i < kPortraits; ++i) {
    const Slot& slot = kSlots[i + 1];
    mPortraits.push_back({mKinds[static_cast<std::size_t>(i)], slot.x, slot.y, slot.scaleX, slot.scaleY});
  }
}
