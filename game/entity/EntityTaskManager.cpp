/*
 * Shows the registered order queues and turns clicks on them into refunds. Objects hand in their
 * EntityTask, Load makes the one sprite that holds the icon frames, and Draw and Update then walk
 * the same list. Both take the mouse through MousePosition and test it with InSlot. The queues
 * stay with their objects: an order is cancelled through the task's own RemoveOrder.
 */
#include "game/entity/EntityTaskManager.h"

#include <algorithm>

#include "engine/app/InputManager.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/render/RenderData.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteManager.h"
#include "game/entity/EntityTask.h"
#include "game/util/GameFlags.h"

namespace {

// These bounds also size kIconFrames, so range and table must change together. Good 115 reads
// entry 115 - 84 = 31, which is frame 34.
constexpr uint8_t kFirstIconGood = 84;
constexpr uint8_t kLastIconGood = 128;

// The icon of each good 84..128; 0 where no queue takes the good. The
// products follow the crops, then the three goods only the storehouse window
// buys are left out, and the water buckets come right after the two slots.
constexpr uint16_t kIconFrames[kLastIconGood - kFirstIconGood + 1] = {
    5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19,  // 84..98
    20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33,      // 99..112
    0,  0,                                                       // 113, 114
    34, 35, 36,                                                  // 115..117
    0,                                                           // 118
    37, 38, 39, 40, 41, 42,                                      // 119..124
    0,                                                           // 125, money
    2,  3,  4,                                                   // 126..128
};

// The highlight box is a column narrower than the slot: neighbours never
// share a column.
constexpr float kBoxWidth = 22.0f;
constexpr float kBoxHeight = 23.0f;

}  // namespace

EntityTaskManager* _GetEntityTaskManager() {
  return Orvik::Singleton<EntityTaskManager>::Get("Game.exe", "Source\\Entity\\EntityTask", 155,
                                                 "EntityTaskManager");
}

// The sprite manager is looked up again because it may already be gone; then the pointer is just
// dropped.
EntityTaskManager::~EntityTaskManager() {
  if (mSprite)
    if (Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance()) sprites->DeleteSprite(mSprite);
  mSprite = nullptr;
}

uint16_t EntityTaskManager::GetIconFrame(uint8_t good) {
  // Frame 0 is also kOpenFrame, so a good without an icon would look like an open slot.
  if (good < kFirstIconGood || good > kLastIconGood) return 0;
  return kIconFrames[good - kFirstIconGood];
}

bool EntityTaskManager::InSlot(const Orvik::Vector2& iconPos, int slot, const Orvik::Vector2& point) {
  // Both edges count as inside. With the icons at x 100, slot 2 covers 146 to 168 and slot 3
  // starts at 169.
  const float left = iconPos.x + kSlotWidth * static_cast<float>(slot);
  return point.x >= left && point.x <= left + kBoxWidth && point.y >= iconPos.y && point.y <= iconPos.y + kBoxHeight;
}

void EntityTaskManager::Load() {
  if (Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance())
    mSprite = sprites->CreateAnimatedSpriteFromScript("GuiBuilding.lua", "BuildingTaskList");
}

Orvik::Vector2 EntityTaskManager::MousePosition() {
  const Orvik::InputManager* input = Orvik::InputManager::Instance();
  Orvik::Vector2 point;
  if (input) point = Orvik::Vector2(input->mMouseX, input->mMouseY);
  // Icon positions are in virtual coordinates, so the screen point has to be converted before it
  // is compared with them.
  if (Orvik::RenderSystem* render = Orvik::RenderSystem::Instance()) point = render->ScreenToVirtual(point);
  return point;
}

bool EntityTaskManager::Update(Real) {
  const Orvik::InputManager* input = Orvik::InputManager::Instance();
  // Down now and up before: a held button would otherwise cancel one order after another as the
  // rest move up.
  const bool freshPress = input && input->mLeftButton != 0 && input->mPrevLeftButton == 0;
  if (!freshPress || gClickLocked || gSelectLocked || gGamePaused) return true;
  const Orvik::Vector2 point = MousePosition();
  // One click cancels one order at most: the orders behind it move up under
  // the same point.
  for (EntityTask* task : mTasks) {
    for (std::size_t i = 0; i < task->mOrders.size() && i < kSlots; ++i) {
      if (!InSlot(task->mIconPos, static_cast<int>(i), point)) continue;
      // The call is virtual, so an object can react to the loss, as the well does by resetting its
      // winding.
      task->RemoveOrder(static_cast<uint8_t>(i), true);
      return true;
    }
  }
  return true;
}

void EntityTaskManager::DrawIcon(uint16_t frame, const Orvik::Vector2& iconPos, int slot, bool highlight) {
  const int x = static_cast<int>(iconPos.x + kSlotWidth * static_cast<float>(slot));
  const int y = static_cast<int>(iconPos.y);
  mSprite->DrawFrame(frame, x, y);
  if (!highlight) return;
  // The highlight is a second, additive pass at half strength. Colour and blend mode are put back
  // afterwards because the same sprite draws the next icons.
  mSprite->SetColour(1.0f, 1.0f, 1.0f, 0.5f);
  mSprite->mRenderData.mBlendMode = Orvik::RenderData::kBlendAdd;
  mSprite->DrawFrame(frame, x, y);
  mSprite->SetColour(1.0f, 1.0f, 1.0f, 1.0f);
  mSprite->mRenderData.mBlendMode = Orvik::RenderData::kBlendAlpha;
}

void EntityTaskManager::Draw() {
  if (!mSprite || mSprite->mFrames.empty()) return;
  const Orvik::Vector2 mouse = MousePosition();
  for (const EntityTask* task : mTasks) {
    const Orvik::Vector2& at = task->mIconPos;
    const int orders = static_cast<int>(std::min<std::size_t>(task->mOrders.size(), kSlots));
    const int capacity = std::min<int>(task->mCapacity, kSlots);
    // One counter runs through the three loops, so the row is filled without gaps. Two orders with
    // a capacity of 3 give icons in slots 0 and 1, an open slot 2 and closed slots 3 and 4.
    int slot = 0;
    for (; slot < orders; ++slot)
      DrawIcon(GetIconFrame(task->mOrders[slot]), at, slot, InSlot(at, slot, mouse));
    for (; slot < capacity; ++slot) DrawIcon(kOpenFrame, at, slot, false);
    for (; slot < kSlots; ++slot) DrawIcon(kClosedFrame, at, slot, false);
  }
}
