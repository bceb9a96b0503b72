/*
 * Measures the fill in picture frames: Capacity is the frame count of the current front picture,
 * Fill and Drain keep mFill between 0 and it, and DrawCell uses its whole part as the frame of
 * both back and front. Load has to come before filling, since with no picture the capacity is 0
 * and any positive fill is a catch. Reset rereads the bought level into gCageLevel, which all
 * cages share.
 */
#include "game/pers/ThiefCage.h"

#include <algorithm>
#include <string>

#include "engine/render/AnimatedSprite.h"
#include "engine/render/SpriteManager.h"
#include "game/records/CostInfo.h"
#include "game/records/TableCost.h"
#include "game/records/TypeEntity.h"

uint16_t gCageLevel = 0;

ThiefCage::~ThiefCage() {
  Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance();
  if (!sprites) return;
  for (auto* cells : {&mFrontCells, &mBackCells})
    for (Orvik::AnimatedSprite* cell : *cells)
      if (cell) sprites->DeleteSprite(cell);
}

void ThiefCage::Load() {
  Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance();
  // A second call would add the pictures again, so a filled list ends it.
  if (!sprites || !mFrontCells.empty()) return;
  for (int level = 1; level <= kLevels; ++level)
    mFrontCells.push_back(sprites->CreateAnimatedSpriteFromScript("thieflist.lua", "Cell" + std::to_string(level)));
  for (int level = 1; level <= kLevels; ++level)
    mBackCells.push_back(sprites->CreateAnimatedSpriteFromScript("thieflist.lua", "BackCell" + std::to_string(level)));
}

void ThiefCage::Reset() {
  mFill = 0.0f;
  CostInfo cage;
  const TableCost* costs = TableCost::Instance();
  gCageLevel = costs && costs->GetCost(TE_CAGE, cage) ? cage.mBoughtStep : 0;
}

Orvik::AnimatedSprite* ThiefCage::Current(Orvik::SafeVector<Orvik::AnimatedSprite*>& cells) const {
  return gCageLevel < cells.size() ? cells[gCageLevel] : nullptr;
}

uint16_t ThiefCage::Capacity() const {
  const Orvik::AnimatedSprite* front = gCageLevel < mFrontCells.size() ? mFrontCells[gCageLevel] : nullptr;
  return front ? static_cast<uint16_t>(front->mFrames.size()) : 0;
}

bool ThiefCage::Fill(float amount) {
  mFill += amount;
  const auto capacity = static_cast<float>(Capacity());
  // With 10 frames, a fill of exactly 10 is not yet a catch; 10.1 is, and is cut back to 10.
  if (mFill <= capacity) return false;
  mFill = capacity;
  return true;
}

void ThiefCage::Drain(float dt) { mFill = std::max(0.0f, mFill - dt); }

void ThiefCage::DrawCell(Orvik::AnimatedSprite* cell, const Orvik::Vector2& position) const {
  if (!cell || cell->mFrames.empty()) return;
  const auto last = static_cast<uint16_t>(cell->mFrames.size() - 1);
  // A full cage of 10 frames holds 10.0 but its last frame is 9, hence the upper limit.
  const auto frame = std::min(static_cast<uint16_t>(std::max(0.0f, mFill)), last);
  cell->DrawFrame(frame, static_cast<int>(position.x), static_cast<int>(position.y));
}

void ThiefCage::DrawBack(const Orvik::Vector2& position) { DrawCell(Current(mBackCells), position); }

void ThiefCage::DrawFront(const Orvik::Vector2& position) { DrawCell(Current(mFrontCells), position); }
