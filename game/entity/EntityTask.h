#pragma once
// The orders an object was paid for, oldest first, which its worker takes
// from the front. The third base of every farm object.
#include <cstdint>

#include "engine/util/SafeVector.h"
#include "engine/util/Vector2.h"

class Entity;

class EntityTask {
 public:
  static constexpr uint8_t kMaxOrders = 5;

  explicit EntityTask(Entity* owner) : mOrders(""), mOwner(owner) {}
  virtual ~EntityTask() = default;

  // Takes the order at index out of the queue; an index past the queue
  // changes nothing. The refund belongs to the objects that take orders.
  virtual void RemoveOrder(int index, bool refund);

  Orvik::SafeVector<uint8_t> mOrders;
  Orvik::Vector2 mIconPos;
  uint8_t mCapacity = kMaxOrders;
  Entity* mOwner;
};
