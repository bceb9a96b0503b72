#include "game/entity/Entity.h"

#include <algorithm>
#include <vector>

#include "engine/log/LogManager.h"
#include "game/profile/SaveLoadManager.h"

Entity::Entity() : EntityTask(this) {
  if (SaveLoadManager* registry = _GetSaveLoadManager()) registry->Register(this);
  Orvik::LogManager::LogAlways("Entity::Entity()");
}

Entity::~Entity() = default;

bool Entity::NothingToSteal(uint8_t, int32_t, int32_t) { return true; }

bool Entity::Steal(uint8_t, int32_t, int32_t) { return true; }

bool Entity::GetTargetCell(TargetCell* out, uint8_t) {
  if (out) *out = TargetCell{mCol, mRow, this};
  return true;
}

void Entity::Save(Orvik::BinaryWriter& file) {
  file.WriteU8(mSelectable);
  file.WriteU8(mTypeCode);
  file.WriteI32(static_cast<int32_t>(mOrders.size()));
  for (uint8_t good : mOrders) file.WriteU8(good);
  file.WriteU8(mCapacity);
  file.WriteU16(mUpgrade);
  file.WriteU8(mDoorSide);
  file.WriteU8(mWorkerInside);
}

void Entity::Load(Orvik::BinaryReader& file) {
  const uint8_t selectable = file.ReadU8();
  const uint8_t type = file.ReadU8();
  const int32_t count = file.ReadI32();
  if (!file.Check(count >= 0 && count <= EntityTask::kMaxOrders)) return;
  std::vector<uint8_t> orders(static_cast<std::size_t>(count));
  for (uint8_t& good : orders) good = file.ReadU8();
  const uint8_t capacity = file.ReadU8();
  const uint16_t upgrade = file.ReadU16();
  const uint8_t doorSide = file.ReadU8();
  const uint8_t workerInside = file.ReadU8();
  // The level as built, or any step the map shop has opened.
  const uint16_t reachable = std::max<uint16_t>(mUpgrade, std::min(mCost.mBoughtStep, mCost.mLastStep));
  if (!file.Check(file.Ok() && type == mTypeCode && capacity <= EntityTask::kMaxOrders &&
                  static_cast<std::size_t>(count) <= capacity && upgrade <= reachable && selectable <= 1 &&
                  (doorSide <= 1 || doorSide == kNoDoorSide) && workerInside <= 1))
    return;
  mSelectable = selectable;
  mOrders.assign(orders.begin(), orders.end());
  mCapacity = capacity;
  mUpgrade = upgrade;
  mDoorSide = doorSide;
  mWorkerInside = workerInside;
}
