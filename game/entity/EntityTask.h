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
  // Orders are priced by good - 84 for the goods 84..128; others are free.
  static constexpr uint8_t kFirstPricedGood = 84;
  static constexpr uint8_t kLastPricedGood = 128;

  explicit EntityTask(Entity* owner) : mOrders(""), mOwner(owner) {}
  virtual ~EntityTask() = default;

  // Pays the order's price from the level's money and queues the good;
  // false, and nothing changes, when the queue is full or the money short.
  bool AddOrder(uint8_t good);
  // The order at index, or 0 past the end.
  uint8_t GetOrder(uint8_t index) const;
  // Takes the order at index out of the queue, with a refund and its coin
  // when the player cancels it; without one when the worker takes it into
  // work. False for an index past the queue.
  virtual bool RemoveOrder(uint8_t index, bool refund);

  // What an order of the good costs.
  static uint16_t GetPrice(uint8_t good);

  Orvik::SafeVector<uint8_t> mOrders;
  Orvik::Vector2 mIconPos;
  uint8_t mCapacity = kMaxOrders;
  Entity* mOwner;
};
