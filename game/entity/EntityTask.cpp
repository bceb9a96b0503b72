/*
 * Prices, queues and removes an object's paid orders. AddOrder takes the money first and then puts
 * the good at the back of mOrders, while RemoveOrder can give the same price back before it erases
 * the entry.
 */
#include "game/entity/EntityTask.h"

#include <string>

#include "game/entity/Clickable.h"
#include "game/entity/Entity.h"
#include "game/game/Level.h"
#include "game/game/LevelTaskInfo.h"
#include "game/game/MoneyAnimation.h"
#include "game/records/TableCost.h"

namespace {
// The refund coin rises from the cancelled icon's left, a little before it.
constexpr float kCoinStep = 24.0f;
constexpr float kCoinLead = 20.0f;
}  // namespace

uint16_t EntityTask::GetPrice(uint8_t good) {
  if (good < kFirstPricedGood || good > kLastPricedGood) return 0;
  const TableCost* costs = TableCost::Instance();
  return costs ? costs->GetTaskCost(good - kFirstPricedGood) : 0;
}

bool EntityTask::AddOrder(uint8_t good) {
  // Room is tested before Spend, so a full queue costs the player nothing.
  if (mOrders.size() >= mCapacity) return false;
  LevelTaskInfo* task = LevelTaskInfo::Instance();
  if (!task || !task->Spend(GetPrice(good))) return false;
  mOrders.push_back(good);
  return true;
}

uint8_t EntityTask::GetOrder(uint8_t index) const { return index < mOrders.size() ? mOrders[index] : 0; }

bool EntityTask::RemoveOrder(uint8_t index, bool refund) {
  if (index >= mOrders.size()) return false;
  if (refund) {
    // Read while the entry still exists, because the erase below moves later orders down to this
    // index.
    const uint16_t price = GetPrice(mOrders[index]);
    if (LevelTaskInfo* task = LevelTaskInfo::Instance()) task->AddMoney(price);
    Level* level = Level::Instance();
    // Cancelling index 2 with the icons at x 100 starts the coin at 2 * 24 + 100 - 20 = 128.
    if (auto* coins = level ? level->mMoneyAnimation : nullptr)
      coins->Add(std::to_string(price), 0.0f, index * kCoinStep + mIconPos.x - kCoinLead, mIconPos.y,
                 Orvik::Colour(1.0f, 1.0f, 1.0f, 1.0f));
    if (mOwner) mOwner->ChangeGui();
  }
  mOrders.erase(mOrders.begin() + index);
  return true;
}
