#include "game/entity/EntityTask.h"

void EntityTask::RemoveOrder(int index, bool) {
  if (index < 0 || static_cast<std::size_t>(index) >= mOrders.size()) return;
  mOrders.erase(mOrders.begin() + index);
}
