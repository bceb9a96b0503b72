/*
 * Creates, draws and deletes one scripted sprite; Draw shows nothing until Load has succeeded, and
 * works out the mirroring afresh from type and position.
 */
#include "game/entity/EntityBuyersArrow.h"

#include <algorithm>

#include "engine/render/AnimatedSprite.h"
#include "engine/render/SpriteManager.h"
#include "game/game/LevelTaskInfo.h"
#include "game/records/TypeEntity.h"

namespace {
constexpr float kScreenMiddle = 512.0f;
}  // namespace

EntityBuyersArrow::~EntityBuyersArrow() {
  // Without a manager the pointer is just dropped, since the manager owns the sprite.
  if (mSprite)
    if (Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance()) sprites->DeleteSprite(mSprite);
  mSprite = nullptr;
}

void EntityBuyersArrow::Load() {
  if (Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance())
    mSprite = sprites->CreateAnimatedSpriteFromScript("BuyersArrow.lua", "BuyersArrow");
}

bool EntityBuyersArrow::IsMirrored() const {
  // At x = 600 an entry is mirrored and an exit is not; at exactly 512 neither is.
  return (mTypeCode == TE_BUYERS_ENTRY && mPos.x > kScreenMiddle) ||
         (mTypeCode == TE_BUYERS_EXIT && mPos.x < kScreenMiddle);
}

void EntityBuyersArrow::Draw() {
  if (!mSprite || mSprite->mFrames.empty()) return;
  const LevelTaskInfo* task = LevelTaskInfo::Instance();
  const uint32_t background = task ? task->mBackgroundType : 0;
  // With 3 frames, background 5 draws frame 2; the empty check above keeps size() - 1 from
  // wrapping.
  const auto frame = static_cast<uint16_t>(std::min<uint32_t>(background, mSprite->mFrames.size() - 1));
  mSprite->mMirrorH = IsMirrored() ? 1 : 0;
  mSprite->DrawFrame(frame, static_cast<int>(mPos.x), static_cast<int>(mPos.y - kRise));
  mSprite->mMirrorH = 0;
}

bool EntityBuyersArrow::GetTargetCell(TargetCell* out, uint8_t) {
  if (out) *out = TargetCell{mCol, mRow, this};
  return true;
}
